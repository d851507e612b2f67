/*
 * Relays TCP connections through threads: one accepts, and each connection gets two more, one per
 * direction. The threads watch two atomic flags, one that pauses the relaying and one that ends
 * it. The mutex guards the lists of sockets and threads, which the accepting thread fills and the
 * destructor empties out in a fixed order.
 */
#include "FreezingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    return address;
}

} // namespace

FreezingProxy::FreezingProxy(int targetPort) : target_(targetPort) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 64);
    socklen_t size = sizeof address;
    // Port 0 let the system choose a free port, so the real one is read back here.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FreezingProxy::~FreezingProxy() {
    stopping_ = true;
    // Wakes the accepting thread from accept. Once it is joined, no more sockets or threads are
    // added.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : sockets_)
            shutdown(fd, SHUT_RDWR);
    }
    for (auto& thread : threads_)
        thread.join();
    // Closed only after the joins, since a relay could otherwise use a descriptor number that has
    // been reused.
    for (int fd : sockets_)
        close(fd);
}

void FreezingProxy::acceptLoop() {
    while (!stopping_) {
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(target_);
        if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(client);
            close(server);
            continue;
        }
        std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(server);
        threads_.emplace_back([this, client, server] { relay(client, server); });
        threads_.emplace_back([this, client, server] { relay(server, client); });
    }
}

void FreezingProxy::relay(int from, int to) {
    char buffer[16384];
    while (!stopping_) {
        // While frozen nothing is read, so bytes wait in the system's buffers and are passed on
        // after a thaw.
        if (frozen_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        pollfd fd{from, POLLIN, 0};
        // The 50 ms limit lets an idle relay notice a freeze or a stop.
        if (poll(&fd, 1, 50) <= 0) continue;
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t sent = 0; sent < got;) {
            ssize_t n = send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += n;
        }
    }
    // Passes the end of the stream on but leaves the opposite direction open.
    shutdown(to, SHUT_WR);
}
