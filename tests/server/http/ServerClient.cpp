/*
 * Sends form posts and gets to the servers under test and turns each reply into an Answer. The
 * ports come from the environment or from the caller, and a counter deals the requests out to them
 * in turn. Most requests go through httplib, while postFrom writes its request by hand on a socket
 * so that it can choose the address it comes from. The remaining functions work on files shared
 * with the servers: the clock they read and the folder their mails land in.
 */
#include "ServerClient.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// An empty variable counts as unset, so a missing setup stops with the variable's name instead of
// failing later on a null or blank value.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) throw std::runtime_error(std::string("the test harness must set ") + name);
    return value;
}

// Without a response the Answer keeps its status 0, which tests use to tell a lost answer from a
// refusal. A body that is not JSON gives a discarded value instead of an exception, and its text
// is still there to read.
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
    // "4001,4002" gives two ports; a piece that is not a number makes stoi throw.
    while (std::getline(ports, port, ','))
        ports_.push_back(std::stoi(port));
}

// Names are escaped as well as values, so an '&' or '=' inside either cannot split a pair. Pairs
// keep their order, and a repeated name is sent twice.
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
    // With two ports the counts 0, 1, 2 pick the first, the second and the first again. The
    // counter is atomic, so threads sharing a client draw different counts; the list must not be
    // empty, as the remainder divides by its size.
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
    // The key is passed on as given, unchecked, so that tests can also send keys the server must
    // refuse.
    headers.emplace("Idempotency-Key", key);
    return ToAnswer(client.Post(("/api/v2/" + path).c_str(), headers, FormEncode(fields),
                                "application/x-www-form-urlencoded"));
}

Answer ServerClient::get(const std::string& path, const std::string& token) {
    httplib::Client client("127.0.0.1", ports_[next_++ % ports_.size()]);
    return ToAnswer(client.Get(("/api/v2/" + path).c_str(), Headers(token)));
}

Answer ServerClient::postFrom(const std::string& fromAddress, const std::string& path, const Fields& fields,
                              const std::string& token) {
    const int port = ports_[next_++ % ports_.size()];
    const std::string body = FormEncode(fields);
    // "Connection: close" matters here: the reading loop below takes the end of the stream as the
    // end of the answer.
    std::string request = "POST /api/v2/" + path +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n";
    if (!token.empty()) request += "Authorization: Token " + token + "\r\n";
    request += "\r\n" + body;
    Answer answer;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval wait{30, 0};
    // Bounds each recv to 30 seconds, so a server that stays silent cannot hang the test.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, fromAddress.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    std::string text;
    // Binding before connecting is what sets the sender's address. If any of the three steps fails
    // the text stays empty, and the caller gets status 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    const auto headersEnd = text.find("\r\n\r\n");
    if (text.rfind("HTTP/1.", 0) != 0 || headersEnd == std::string::npos) return answer;
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 429 ..." gives 429.
    answer.status = std::stoi(text.substr(9, 3));
    const std::string headers = text.substr(0, headersEnd);
    if (auto at = headers.find("\r\nRetry-After: "); at != std::string::npos) {
        // Fifteen is the length of the searched text: two for the line break, twelve for the name
        // with its colon, one for the space. When this is the last header no line break follows,
        // and substr then stops at the end of the string.
        const auto start = at + 15;
        answer.retryAfter = headers.substr(start, headers.find("\r\n", start) - start);
    }
    answer.text = text.substr(headersEnd + 4);
    answer.body = nlohmann::json::parse(answer.text, nullptr, false);
    return answer;
}

// Gives 0 when the file cannot be read.
std::int64_t ClockNow() {
    std::int64_t now = 0;
    std::ifstream(Env("ELEMORA_CLOCK_FILE")) >> now;
    return now;
}

void ClockAdvance(std::int64_t seconds) {
    const std::string path = Env("ELEMORA_CLOCK_FILE");
    const std::int64_t now = ClockNow() + seconds;
    { std::ofstream(path + ".tmp") << now << "\n"; }
    // The new time is written to a second file, closed, and then renamed over the old one, so a
    // server reading at that moment finds the old time or the new, not half a number.
    std::rename((path + ".tmp").c_str(), path.c_str());
}

std::string Outbox() {
    return Env("ELEMORA_OUTBOX");
}

std::vector<std::string> WaitForMails(const std::string& folder, std::size_t count) {
    std::vector<std::string> mails;
    for (int i = 0; i < 500; ++i) {
        // Each round reads the folder afresh, so no mail is counted twice. A folder that does not
        // exist yet reads as empty through the error code, and the wait goes on.
        mails.clear();
        std::error_code ignored;
        for (auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            std::ifstream in(entry.path());
            mails.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        if (mails.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return mails;
}
