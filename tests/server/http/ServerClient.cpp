#include "ServerClient.h"

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) throw std::runtime_error(std::string("the test harness must set ") + name);
    return value;
}

Answer ToAnswer(const httplib::Result& result) {
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.text = result->body;
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    answer.retryAfter = result->get_header_value("Retry-After");
    return answer;
}

httplib::Headers Headers(const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Token " + token);
    return headers;
}

} // namespace

ServerClient::ServerClient() {
    // a server that refuses a huge body closes the connection while the body is still being sent
    std::signal(SIGPIPE, SIG_IGN);
    std::stringstream ports(Env("ELEMORA_SERVER_PORTS"));
    std::string port;
    while (std::getline(ports, port, ','))
        ports_.push_back(std::stoi(port));
}

std::string FormEncode(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
    }
    return out;
}

Answer ServerClient::postRaw(const std::string& path, const std::string& body, const std::string& token,
                             const std::string& contentType) {
    httplib::Client client("127.0.0.1", ports_[next_++ % ports_.size()]);
    client.set_read_timeout(30, 0);
    return ToAnswer(client.Post(("/api/v2/" + path).c_str(), Headers(token), body, contentType.c_str()));
}

Answer ServerClient::post(const std::string& path, const Fields& fields, const std::string& token) {
    return postRaw(path, FormEncode(fields), token);
}

Answer ServerClient::postKeyed(const std::string& path, const Fields& fields, const std::string& token,
                               const std::string& key) {
    httplib::Client client("127.0.0.1", ports_[next_++ % ports_.size()]);
    client.set_read_timeout(30, 0);
    httplib::Headers headers = Headers(token);
    headers.emplace("Idempotency-Key", key);
    return ToAnswer(client.Post(("/api/v2/" + path).c_str(), headers, FormEncode(fields),
                                "application/x-www-form-urlencoded"));
}

Answer ServerClient::get(const std::string& path, const std::string& token) {
    httplib::Client client("127.0.0.1", ports_[next_++ % ports_.size()]);
    return ToAnswer(client.Get(("/api/v2/" + path).c_str(), Headers(token)));
}

std::int64_t ClockNow() {
    std::int64_t now = 0;
    std::ifstream(Env("ELEMORA_CLOCK_FILE")) >> now;
    return now;
}

void ClockAdvance(std::int64_t seconds) {
    const std::string path = Env("ELEMORA_CLOCK_FILE");
    const std::int64_t now = ClockNow() + seconds;
    { std::ofstream(path + ".tmp") << now << "\n"; }
    std::rename((path + ".tmp").c_str(), path.c_str());
}

std::string Outbox() {
    return Env("ELEMORA_OUTBOX");
}
