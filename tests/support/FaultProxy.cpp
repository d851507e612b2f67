/*
 * Relays HTTP between local clients and a server and spoils chosen exchanges on the way. The
 * constructor opens the listening socket and starts the accepting thread, which gives each client
 * a thread running serve. For each request, serve reads the message, takes a matching rule, logs
 * the request, forwards it and sends back what the rule leaves of the answer. The rules, the log,
 * the client sockets and the hold counters are shared between threads and guarded by mutex_, which
 * is not held during network traffic. The destructor wakes the blocked threads and joins them
 * before it closes the client sockets.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <optional>

namespace testsupport {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The four-iterator form of equal gives false for different lengths instead of reading past the
// shorter name. The casts are needed because tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// One send may take only part of the bytes, so the loop continues from where it stopped.
// MSG_NOSIGNAL turns a closed peer into a false result; otherwise SIGPIPE could end the test
// process.
bool SendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// One HTTP message read off a socket: its head (start line and headers) and body.
struct Message {
    std::string head, body;
    std::string startLine;
    std::vector<std::pair<std::string, std::string>> headers;
    // Empty means there was no Content-Length, which is not the same as a length of 0.
    std::optional<std::size_t> length;

    std::string header(const std::string& name) const {
        for (auto& [key, value] : headers)
            if (SameName(key, name)) return value;
        return "";
    }
};

// Bytes read past one message stay in `pending` for the next on the same connection.
std::optional<Message> ReadMessage(int fd, std::string& pending, bool untilCloseWithoutLength) {
    char buffer[16384];
    std::size_t end;
    // The search covers all of pending after each read, because the blank line can arrive split
    // over two reads.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
    Message message;
    message.head = pending.substr(0, end + 4);
    pending.erase(0, end + 4);
    std::size_t lineEnd = message.head.find("\r\n");
    message.startLine = message.head.substr(0, lineEnd);
    // The bound leaves out the closing blank line. With "GET / HTTP/1.1" and "Host: a" the head
    // has 27 characters; the header starts at 16, the next position is 25, and 27 - 2 ends the
    // loop there.
    for (std::size_t at = lineEnd + 2; at < message.head.size() - 2;) {
        std::size_t next = message.head.find("\r\n", at);
        std::string line = message.head.substr(at, next - at);
        at = next + 2;
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        message.headers.emplace_back(line.substr(0, colon), value);
    }
    std::string length = message.header("Content-Length");
    if (!length.empty()) message.length = std::stoul(length);
    if (message.length) {
        while (pending.size() < *message.length) {
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return std::nullopt;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        message.body = pending.substr(0, *message.length);
        pending.erase(0, *message.length);
    } else if (untilCloseWithoutLength) {
        ssize_t got;
        while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0)
            pending.append(buffer, static_cast<std::size_t>(got));
        message.body = std::move(pending);
        // A moved-from string has no guaranteed content, so it is cleared explicitly.
        pending.clear();
    }
    return message;
}

// The request sent to the server and its answer; nullopt when the server could not be reached or
// closed without answering.
std::optional<Message> Forward(int serverPort, const Message& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(serverPort);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return std::nullopt;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::optional<Message> answer;
    // The head still contains its blank line, so head and body together are the request exactly as
    // the client sent it.
    if (SendAll(fd, request.head + request.body)) {
        std::string pending;
        answer = ReadMessage(fd, pending, true);
    }
    close(fd);
    return answer;
}

// The answer's head for the client, with `body`; the server's own wish to close the connection is
// dropped (each server connection is the proxy's own), so the client's stays open.
std::string WithBody(const Message& answer, const std::string& body) {
    std::string head = answer.startLine + "\r\n";
    for (auto& [name, value] : answer.headers)
        if (!SameName(name, "Content-Length") && !SameName(name, "Connection"))
            head += name + ": " + value + "\r\n";
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// In "HTTP/1.1 200 OK" the space is at 8 and atoi reads 200 from position 9. A line without a
// space gives 0, the same value as no answer.
int StatusOf(const Message& answer) {
    std::size_t space = answer.startLine.find(' ');
    return space == std::string::npos ? 0 : std::atoi(answer.startLine.c_str() + space + 1);
}

} // namespace

std::string SeenRequest::Header(const std::string& name) const {
    for (auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return "";
}

FaultProxy::FaultProxy(int serverPort) : serverPort_(serverPort) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port, and getsockname below reads which one it was. The
    // socket already listens when the constructor returns, so a client may connect at once.
    sockaddr_in address = Loopback(0);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 64);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. Shutting down the client sockets wakes threads blocked in recv, and the
// notification wakes held answers. The acceptor is joined before threads_ is walked, since it is
// what adds to that list. The client sockets are closed last, so that no number is reused while a
// thread still works with it. A delayed request sleeps to its end first, and the destructor waits
// for it.
FaultProxy::~FaultProxy() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : clients_)
            shutdown(fd, SHUT_RDWR);
    }
    released_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    acceptor_.join();
    for (auto& thread : threads_)
        thread.join();
    for (int fd : clients_)
        close(fd);
}

void FaultProxy::Retarget(int serverPort) {
    std::lock_guard lock(mutex_);
    serverPort_ = serverPort;
}

void FaultProxy::Add(FaultRule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

void FaultProxy::ClearRules() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

void FaultProxy::Release() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag: a held request waits for the number to change from the one
        // it saw, so a later one holds again without any reset.
        ++releases_;
    }
    released_.notify_all();
}

std::size_t FaultProxy::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::vector<SeenRequest> FaultProxy::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

int FaultProxy::Count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(seen_.begin(), seen_.end(), [&](const SeenRequest& seen) {
        return seen.target.find(path) != std::string::npos;
    }));
}

// Requests whose answer was cut off count as well, because serve stores the status before it
// applies that fault.
int FaultProxy::Answered(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(seen_.begin(), seen_.end(), [&](const SeenRequest& seen) {
        return seen.status != 0 && seen.target.find(path) != std::string::npos;
    }));
}

void FaultProxy::acceptLoop() {
    for (;;) {
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::lock_guard lock(mutex_);
        // A client accepted while the destructor runs may have missed its shutdown loop, so it is
        // closed here and gets no thread.
        if (stopping_) {
            close(client);
            return;
        }
        clients_.push_back(client);
        threads_.emplace_back([this, client] { serve(client); });
    }
}

// Removes the rule it returns, which is what makes each rule work once. An empty path is found at
// position 0 of any target, and with no match the default rule lets the request pass.
FaultRule FaultProxy::takeRule(const std::string& target) {
    std::lock_guard lock(mutex_);
    for (auto rule = rules_.begin(); rule != rules_.end(); ++rule)
        if (target.find(rule->path) != std::string::npos) {
            FaultRule taken = std::move(*rule);
            rules_.erase(rule);
            return taken;
        }
    return {};
}

void FaultProxy::serve(int client) {
    std::string pending;
    for (;;) {
        std::optional<Message> request = ReadMessage(client, pending, false);
        if (!request) break;
        std::string method = request->startLine.substr(0, request->startLine.find(' '));
        std::size_t targetStart = method.size() + 1;
        // For "POST /a HTTP/1.1" the target starts at 5 and the next space is at 7, which gives
        // "/a".
        std::string target =
            request->startLine.substr(targetStart, request->startLine.find(' ', targetStart) - targetStart);
        FaultRule rule = takeRule(target);
        std::size_t index;
        int serverPort;
        {
            std::lock_guard lock(mutex_);
            // The position is kept rather than a reference, because other threads append to seen_
            // and may move its elements. Entries are not removed, so the position stays valid.
            index = seen_.size();
            seen_.push_back({method, target, request->body, request->headers, rule.fault, 0});
            serverPort = serverPort_;
        }
        // The request is already logged here, so a dropped one shows up in Seen with status 0.
        if (rule.fault == Fault::Drop) break;
        if (rule.fault == Fault::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));

        std::optional<Message> answer = Forward(serverPort, *request);
        if (!answer) break;
        setStatus(index, StatusOf(*answer));
        if (rule.fault == Fault::CutAnswer) break;
        if (rule.fault == Fault::HoldAnswer) {
            std::unique_lock lock(mutex_);
            const unsigned long releases = releases_;
            ++held_;
            // The wait gives up the mutex, so Release and other clients can go on. If releases_
            // was 0 when the hold began, a Release makes it 1 and ends the wait; a hold starting
            // then waits for 2.
            released_.wait(lock, [&] { return stopping_ || releases_ != releases; });
            --held_;
            if (stopping_) break;
        }
        if (rule.fault == Fault::TruncateBody) {
            std::size_t keep = rule.keepBytes ? rule.keepBytes : answer->body.size() / 2;
            std::string whole = WithBody(*answer, answer->body);
            // The whole size less the body is the length of the head. With a head of 100 bytes, a
            // body of 40 and keepBytes 0, 120 bytes go out while Content-Length still says 40, so
            // the client sees the body break off.
            SendAll(client, whole.substr(0, whole.size() - answer->body.size() +
                                                std::min(keep, answer->body.size())));
            break;
        }
        if (!SendAll(client, WithBody(*answer, rule.fault == Fault::ReplaceBody ? rule.body : answer->body)))
            break;
        if (SameName(request->header("Connection"), "close")) break;
    }
    // The socket is shut down but not closed: its number stays in clients_, and the destructor
    // closes it.
    shutdown(client, SHUT_RDWR);
}

void FaultProxy::setStatus(std::size_t index, int status) {
    std::lock_guard lock(mutex_);
    seen_[index].status = status;
}

} // namespace testsupport
