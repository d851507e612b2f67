#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_http {
namespace {

// Port 0 lets the system pick a free port when the address is bound; boundPort then reads back
// which one it was.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int boundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// One send may take only part of the data, so this goes on until nothing is left. MSG_NOSIGNAL
// turns a client that has hung up into a false return instead of a SIGPIPE, which would end the
// test process.
bool sendAll(int socket, std::string_view data) {
    while (!data.empty()) {
        ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Reads one request (head and a Content-Length body) from the connection.
bool readRequest(int socket, Request& request) {
    std::string data;
    char buffer[8192];
    std::size_t headEnd;
    // Searches all the data after each read, so a blank line split across two reads is still
    // found. Bytes of the body that arrive with the head stay in data for later.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    // A view into data, which must stay unchanged until the header lines have been copied out.
    std::string_view head(data.data(), headEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t space1 = requestLine.find(' ');
    // If there was no first space, space1 + 1 wraps to 0 and the search finds nothing again; both
    // results are checked before use.
    std::size_t space2 = requestLine.find(' ', space1 + 1);
    if (space1 == std::string_view::npos || space2 == std::string_view::npos) return false;
    request.method = requestLine.substr(0, space1);
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // lineEnd sits on the line break that closed the previous line, so each header starts two
    // characters later. A head with just a request line skips the loop.
    while (lineEnd != std::string_view::npos && lineEnd < head.size()) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        std::string_view line =
            head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    // Without a Content-Length the body is whatever arrived together with the head.
    std::size_t length = 0;
    if (auto text = request.Header("Content-Length"); !text.empty()) length = std::stoul(text);
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns + into a space and %41 into 4 * 16 + 1 = 65, the letter A. A % without two hex digits
// after it is kept as it stands.
std::string percentDecoded(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            result += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

// Compares names without regard to case and returns the first match. A missing header and an empty
// one both give empty text.
std::string Request::Header(std::string_view name) const {
    for (auto& [key, value] : headers)
        if (lowered(key) == lowered(name)) return value;
    return "";
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 256) != 0)
        throw std::runtime_error("test server cannot listen on 127.0.0.1");
    port_ = boundPort(listener_);
    // Started last, since the loop uses listener_. Clients that connect before it runs wait in the
    // listen queue.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Without the lock, a waiting response could test stopping_ just before it changes and
        // then miss the wake-up, sleeping out its full delay.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // Has to come before the loop over connections_, which the accept thread may still be adding
    // to.
    acceptor_.join();
    ::close(listener_);
    for (auto& connection : connections_)
        connection.join();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Gives a port that was free a moment ago by binding and closing a socket. Nothing reserves it
// afterwards, so a connection is refused as long as no one else takes it.
int LoopbackHttpServer::ClosedPort() {
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int port = boundPort(probe);
    ::close(probe);
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stopping_ even if no client ever connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        int yes = 1;
        setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Only this thread adds connection threads; the destructor joins them after this loop ends.
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

// Returns true if the whole delay passed and false if the server is stopping. The condition also
// keeps a chance wake-up from ending the delay early.
bool LoopbackHttpServer::waitUnlessStopped(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return stopping_.load(); });
}

void LoopbackHttpServer::serve(int connection) {
    Request request;
    if (readRequest(connection, request)) {
        Response response = handler_(request);
        // A response still waiting when the server stops is dropped, and its client sees the
        // connection close without an answer.
        if (response.delaySeconds <= 0 || waitUnlessStopped(response.delaySeconds)) {
            std::string answer = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason +
                                 "\r\n" + "Content-Type: " + response.contentType + "\r\n" +
                                 "Content-Length: " + std::to_string(response.body.size()) + "\r\n" +
                                 "Connection: close\r\n\r\n" + response.body;
            sendAll(connection, answer);
            // Counts answers that were tried, whether or not the client stayed to read them.
            ++served_;
        }
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

// Splits at & and = before decoding, so an encoded %26 or %3D stays part of its value. "a=1&b"
// gives a with "1" and b with empty text; a final & adds no field.
std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!body.empty()) {
        std::size_t end = body.find('&');
        std::string_view field = body.substr(0, end);
        std::size_t equals = field.find('=');
        fields.emplace_back(percentDecoded(field.substr(0, equals)),
                            equals == std::string_view::npos ? "" : percentDecoded(field.substr(equals + 1)));
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + 1);
    }
    return fields;
}

} // namespace testing_http
