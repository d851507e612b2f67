#include "server/http/HttpServer.h"

#include "server/http/AccessLog.h"
#include "server/http/Metrics.h"

#include <optional>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr auto writeTimeout = std::chrono::seconds(30);
constexpr std::size_t headerLimit = 8 * 1024;

// The message goes in unescaped, so it must hold no quotes, backslashes or control characters;
// callers pass fixed sentences.
std::string ErrorBody(std::string_view message) {
    return std::string("{\"error\":\"") + std::string(message) + "\"}";
}

// What all connections share: the requests in flight (for a graceful stop), the open connections
// per address, the kept-alive connections waiting idle (closed first when the server is full, and
// at once on a stop), and the memory request bodies may take together and per address.
struct ServerState {
    ServerState(const HttpServerOptions& options)
        : maxConnections(options.maxConnections), maxPerAddress(options.maxConnectionsPerAddress),
          bodyMemory(options.bodyMemory),
          // one address may hold a sixteenth of the budget, and always room for one whole body
          bodyPerAddress(std::max(options.bodyLimit, options.bodyMemory / 16)) {}

    using Closer = std::function<void()>;

    // Admits a connection; when the server is full, the longest idle kept-alive connection makes room
    // (its closer is returned, to be called outside the lock).
    bool openConnection(const std::string& address, bool trusted, Closer& evicted) {
        std::lock_guard lock(mutex);
        int& mine = perAddress[address];
        if ((mine >= maxPerAddress && !trusted) || (connections >= maxConnections && idleSessions.empty())) {
            if (mine == 0) perAddress.erase(address);
            return false;
        }
        if (connections >= maxConnections) {
            evicted = std::move(idleSessions.begin()->second);
            idleSessions.erase(idleSessions.begin());
        }
        ++connections;
        ++mine;
        return true;
    }
    void closeConnection(const std::string& address) {
        std::lock_guard lock(mutex);
        --connections;
        if (auto found = perAddress.find(address); found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
    }
    std::uint64_t becameIdle(Closer closer) {
        std::lock_guard lock(mutex);
        const std::uint64_t ticket = ++idleTickets;
        idleSessions.emplace(ticket, std::move(closer));
        return ticket;
    }
    void noLongerIdle(std::uint64_t ticket) {
        std::lock_guard lock(mutex);
        idleSessions.erase(ticket);
    }
    std::vector<Closer> takeIdle() {
        std::lock_guard lock(mutex);
        std::vector<Closer> closers;
        for (auto& [ticket, closer] : idleSessions)
            closers.push_back(std::move(closer));
        idleSessions.clear();
        return closers;
    }
    bool reserveBody(const std::string& address, std::size_t bytes) {
        std::lock_guard lock(mutex);
        std::size_t& mine = bodyByAddress[address];
        if (bodyUsed + bytes > bodyMemory || mine + bytes > bodyPerAddress) {
            if (mine == 0) bodyByAddress.erase(address);
            return false;
        }
        bodyUsed += bytes;
        mine += bytes;
        return true;
    }
    void releaseBody(const std::string& address, std::size_t bytes) {
        if (bytes == 0) return;
        std::lock_guard lock(mutex);
        bodyUsed -= bytes;
        if (auto found = bodyByAddress.find(address); found != bodyByAddress.end()) {
            found->second -= bytes;
            if (found->second == 0) bodyByAddress.erase(found);
        }
    }
    void requestStarted() { ++inFlight; }
    void requestDone() {
        if (--inFlight == 0) {
            std::lock_guard lock(mutex);
            idle.notify_all();
        }
    }

    std::uint64_t nextRequestId() { return ++requests; }

    AccessLog accessLog;
    std::atomic<std::uint64_t> requests{0};
    const int maxConnections;
    const int maxPerAddress;
    const std::size_t bodyMemory;
    const std::size_t bodyPerAddress;
    std::atomic<int> inFlight{0}; // requests of which a byte has been read and that are not yet answered
    std::atomic<bool> draining{false};
    std::mutex mutex;
    std::condition_variable idle;
    int connections = 0;
    std::unordered_map<std::string, int> perAddress;
    std::size_t bodyUsed = 0;
    std::unordered_map<std::string, std::size_t> bodyByAddress;
    std::uint64_t idleTickets = 0;
    std::map<std::uint64_t, Closer> idleSessions; // oldest first
};

// One keep-alive connection. `Derived` supplies `stream()` (plain TCP or TLS).
template <class Derived> class Session {
public:
    Session(beast::flat_buffer buffer, const RequestHandler& handler, asio::thread_pool& workers,
            const HttpServerOptions& options, std::string remote, ServerState& state)
        : buffer_(std::move(buffer)), handler_(handler), workers_(workers), options_(options),
          remote_(std::move(remote)), client_(remote_), inline_(options.workerThreads == 0), state_(state),
          trusted_(std::find(options.trustedProxies.begin(), options.trustedProxies.end(), remote_) !=
                   options.trustedProxies.end()) {
        Metrics::instance().connectionOpened();
    }
    ~Session() {
        releaseBody();
        leaveIdle();
        if (counted_) state_.requestDone();
        releaseSlot();
        // last: a connection the gauge no longer shows has given up its slot
        Metrics::instance().connectionClosed();
    }

protected:
    Derived& derived() { return static_cast<Derived&>(*this); }
    const HttpServerOptions& options() const { return options_; }

    void releaseBody() {
        state_.releaseBody(client_, reserved_);
        reserved_ = 0;
    }

    // The player's address: the peer's, or for a trusted balancer the one it added last.
    std::string clientAddress() const {
        if (!trusted_) return remote_;
        std::string_view forwarded = parser_->get()["X-Forwarded-For"];
        const auto comma = forwarded.rfind(',');
        if (comma != std::string_view::npos) forwarded.remove_prefix(comma + 1);
        while (!forwarded.empty() && forwarded.front() == ' ')
            forwarded.remove_prefix(1);
        while (!forwarded.empty() && forwarded.back() == ' ')
            forwarded.remove_suffix(1);
        if (forwarded.empty() || forwarded.size() > 64) return remote_;
        return std::string(forwarded);
    }

    // Gives the connection's place under the caps back; a plain connection does it before the peer
    // sees the close, so that a peer who reconnects at once finds the room it left.
    void releaseSlot() {
        if (!holdsSlot_) return;
        holdsSlot_ = false;
        state_.closeConnection(remote_);
    }

    void leaveIdle() {
        if (idleTicket_ == 0) return;
        state_.noLongerIdle(idleTicket_);
        idleTicket_ = 0;
    }

    bool bytesWaiting() {
        beast::error_code ignored;
        return buffer_.size() > 0 ||
               beast::get_lowest_layer(derived().stream()).socket().available(ignored) > 0;
    }

    // Between requests: waits for the first byte of the next one. A kept-alive connection waiting
    // here may be closed to make room or on a stop; the first request of a connection must come
    // within the header time.
    void waitForRequest() {
        releaseBody();
        method_ = "-";
        target_.clear();
        if (buffer_.size() > 0) return startRequest(); // pipelined: already read
        auto& socket = beast::get_lowest_layer(derived().stream());
        socket.expires_after(
            std::chrono::seconds(served_ > 0 ? options_.idleSeconds : options_.headerSeconds));
        if (served_ > 0 && state_.draining) {
            // stopping, and the last answer promised more: a request may be on its way; the stop
            // waits a moment for it (it is answered with "Connection: close")
            socket.expires_after(std::chrono::seconds(1));
            state_.requestStarted();
            counted_ = true;
        } else if (served_ > 0) {
            std::weak_ptr<Derived> weak = derived().shared_from_this();
            idleTicket_ = state_.becameIdle([weak, executor = socket.get_executor()] {
                asio::post(executor, [weak] {
                    if (auto self = weak.lock()) self->closeIfIdle();
                });
            });
        }
        derived().stream().async_read_some(buffer_.prepare(4096), [self = derived().shared_from_this()](
                                                                      beast::error_code ec, std::size_t got) {
            self->leaveIdle();
            if (ec == beast::error::timeout && self->served_ == 0)
                Metrics::instance().countRefused("slow_request");
            if (ec) return self->derived().close();
            self->buffer_.commit(got);
            self->startRequest();
        });
    }

    // Called on this connection's strand to make room or on a stop: an idle connection with nothing
    // sent yet is closed; one whose next request has arrived is served.
    void closeIfIdle() {
        if (idleTicket_ == 0 || bytesWaiting()) return;
        beast::get_lowest_layer(derived().stream()).cancel();
    }

    void startRequest() {
        started_ = std::chrono::steady_clock::now();
        if (!counted_) state_.requestStarted();
        counted_ = true;
        parser_.emplace();
        parser_->header_limit(headerLimit);
        parser_->body_limit(options_.bodyLimit);
        beast::get_lowest_layer(derived().stream())
            .expires_after(std::chrono::seconds(options_.headerSeconds));
        // the header first: the body's memory is taken from the shared budget before it is read
        http::async_read_header(
            derived().stream(), buffer_, *parser_,
            [self = derived().shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    // Endings where nobody is left to answer: the peer has gone, the deadline has passed or the
    // operation was cancelled. They are closed without an answer and so without an access log
    // line. A TLS peer that leaves without a closing message shows up as stream_truncated.
    bool closedQuietly(beast::error_code ec) {
        return ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
               ec == beast::error::timeout || ec == asio::error::operation_aborted ||
               ec == asio::ssl::error::stream_truncated;
    }

    void onHeader(beast::error_code ec) {
        if (ec == beast::error::timeout) Metrics::instance().countRefused("slow_request");
        if (closedQuietly(ec)) return derived().close();
        if (ec == http::error::header_limit)
            return sendError(http::status::request_header_fields_too_large,
                             "The request headers are too large.");
        if (ec == http::error::body_limit)
            return sendError(http::status::payload_too_large, "The request is too large.");
        if (ec) return sendError(http::status::bad_request, "The request is not valid HTTP.");
        version_ = parser_->get().version() == 10 ? 10 : 11;
        client_ = clientAddress();
        const auto length = parser_->content_length();
        const std::size_t limit = options_.bodyLimit;
        std::size_t body = length ? static_cast<std::size_t>(*length) : parser_->chunked() ? limit : 0;
        if (body > limit) return sendError(http::status::payload_too_large, "The request is too large.");
        if (body > 0 && !state_.reserveBody(client_, body)) {
            Metrics::instance().countRefused("body_memory");
            return sendError(http::status::service_unavailable,
                             "The server is busy; please try again in a moment.");
        }
        reserved_ = body;
        // a body must keep coming: one that trickles in slower than the slowest accepted rate is cut
        const auto bodySeconds =
            options_.headerSeconds +
            static_cast<long>(body / std::max<std::size_t>(1, options_.bodyBytesPerSecond));
        beast::get_lowest_layer(derived().stream()).expires_after(std::chrono::seconds(bodySeconds));
        http::async_read(
            derived().stream(), buffer_, *parser_,
            [self = derived().shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        if (ec == beast::error::timeout) Metrics::instance().countRefused("slow_request");
        if (closedQuietly(ec)) return derived().close();
        if (ec == http::error::body_limit) {
            return sendError(http::status::payload_too_large, "The request is too large.");
        }
        if (ec) {
            return sendError(http::status::bad_request, "The request is not valid HTTP.");
        }
        auto message = parser_->release();
        keepAlive_ = message.keep_alive();
        method_ = std::string(message.method_string());
        target_ = std::string(message.target());
        auto request = std::make_shared<HttpRequest>();
        request->method = std::string(message.method_string());
        std::string_view target = message.target();
        auto question = target.find('?');
        request->path = std::string(target.substr(0, question));
        if (question != std::string_view::npos) request->query = std::string(target.substr(question + 1));
        request->contentType = std::string(message[http::field::content_type]);
        request->authorization = std::string(message[http::field::authorization]);
        request->origin = std::string(message[http::field::origin]);
        request->requestKey = std::string(message["Idempotency-Key"]);
        request->fetchSite = std::string(message["Sec-Fetch-Site"]);
        request->remoteAddress = client_;
        request->body = std::move(message.body());
        releaseBody(); // read: the body now lives in the request
        beast::get_lowest_layer(derived().stream()).expires_never();

        if (inline_) {
            // handlers that never wait long run on the I/O thread: no hand-off at all
            return write(respond(*request));
        }
        asio::post(workers_, [self = derived().shared_from_this(), request] {
            HttpResponse response = self->respond(*request);
            asio::post(
                beast::get_lowest_layer(self->stream()).get_executor(),
                [self, response = std::move(response)]() mutable { self->write(std::move(response)); });
        });
    }

    HttpResponse respond(const HttpRequest& request) {
        try {
            return handler_(request);
        } catch (const std::exception& error) {
            // Static, so all sessions of this kind share one limit on error lines. The exception's
            // text goes to the log only; the client gets a general message.
            static ErrorLog failures;
            failures.write("elemora-server: request " + OneLine(request.method, 16) + " " +
                           OneLine(request.path, 200) + " failed: " + OneLine(error.what()));
            return {500, ErrorBody("The server failed; please try again later.")};
        }
    }

    // The connection cannot be reused after such an error: part of the request may still be
    // unread, and the next round would take it for a new header.
    void sendError(http::status status, std::string_view message) {
        keepAlive_ = false;
        write({static_cast<int>(status), ErrorBody(message)});
    }

    void write(HttpResponse response) {
        // stopping: this connection's last answer, unless its next request has already arrived
        if (state_.draining && !bytesWaiting()) keepAlive_ = false;
        const std::uint64_t id = state_.nextRequestId();
        auto message = std::make_shared<http::response<http::string_body>>();
        message->version(version_);
        message->result(static_cast<unsigned>(response.status));
        message->set(http::field::server, "elemora-server");
        message->set(http::field::content_type, response.contentType);
        for (const auto& [name, value] : response.headers)
            message->set(name, value);
        char idText[20];
        std::snprintf(idText, sizeof idText, "%016llx", static_cast<unsigned long long>(id));
        message->set("X-Request-Id", idText);
        message->keep_alive(keepAlive_);
        message->body() = std::move(response.body);
        message->prepare_payload();
        if (!counted_) { // a refusal before the request's first byte was counted
            started_ = std::chrono::steady_clock::now();
            state_.requestStarted();
            counted_ = true;
        }
        const int status = response.status;
        beast::get_lowest_layer(derived().stream()).expires_after(writeTimeout);
        http::async_write(
            derived().stream(), *message,
            [self = derived().shared_from_this(), message, id, status](beast::error_code ec, std::size_t) {
                // from the request's first byte to the answer's last
                const auto took = std::chrono::steady_clock::now() - self->started_;
                self->state_.accessLog.write(id, self->method_, self->target_, status, took);
                Metrics::instance().countAnswer(status, std::chrono::duration<double>(took).count());
                self->counted_ = false;
                self->state_.requestDone();
                ++self->served_;
                if (ec) return self->close();
                if (!self->keepAlive_) return self->close();
                self->waitForRequest();
            });
    }

    beast::flat_buffer buffer_;

private:
    const RequestHandler& handler_;
    asio::thread_pool& workers_;
    const HttpServerOptions& options_;
    std::string remote_;
    std::string client_; // of the request being read (the body budget is held in its name)
    bool inline_;
    ServerState& state_;
    bool trusted_;
    bool keepAlive_ = true;
    bool counted_ = false;         // a request in flight on this connection
    unsigned version_ = 11;        // HTTP/1.0 is answered as 1.0
    std::size_t reserved_ = 0;     // bytes of the body budget this connection holds
    std::uint64_t idleTicket_ = 0; // while waiting idle between requests
    bool holdsSlot_ = true;        // counted under the connection caps
    int served_ = 0;               // answers written on this connection
    std::chrono::steady_clock::time_point started_{};
    std::string method_ = "-"; // of the request being answered, for the access log
    std::string target_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

class PlainSession : public Session<PlainSession>, public std::enable_shared_from_this<PlainSession> {
public:
    PlainSession(tcp::socket socket, const RequestHandler& handler, asio::thread_pool& workers,
                 const HttpServerOptions& options, std::string remote, ServerState& state)
        : Session(beast::flat_buffer(), handler, workers, options, std::move(remote), state),
          stream_(std::move(socket)) {}
    beast::tcp_stream& stream() { return stream_; }
    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->waitForRequest(); });
    }
    void close() {
        releaseSlot();
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

private:
    friend class Session<PlainSession>;
    beast::tcp_stream stream_;
};

class TlsSession : public Session<TlsSession>, public std::enable_shared_from_this<TlsSession> {
public:
    TlsSession(tcp::socket socket, ssl::context& context, const RequestHandler& handler,
               asio::thread_pool& workers, const HttpServerOptions& options, std::string remote,
               ServerState& state)
        : Session(beast::flat_buffer(), handler, workers, options, std::move(remote), state),
          stream_(std::move(socket), context) {}
    beast::ssl_stream<beast::tcp_stream>& stream() { return stream_; }
    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
            beast::get_lowest_layer(self->stream_)
                .expires_after(std::chrono::seconds(self->options().headerSeconds));
            self->stream_.async_handshake(ssl::stream_base::server, self->buffer_.data(),
                                          [self](beast::error_code ec, std::size_t used) {
                                              if (ec) return;
                                              self->buffer_.consume(used);
                                              self->waitForRequest();
                                          });
        });
    }
    void close() {
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) {});
    }

private:
    friend class Session<TlsSession>;
    beast::ssl_stream<beast::tcp_stream> stream_;
};

} // namespace

struct HttpServer::Impl {
    ServerState state; // first: sessions still held by the I/O context use it while it is destroyed
    HttpServerOptions options;
    RequestHandler handler;
    asio::io_context ioc;
    asio::thread_pool workers;
    tcp::acceptor acceptor;
    asio::steady_timer backOff;
    // keeps the I/O threads running while answers are being computed on workers with no socket
    // operation pending (as after the acceptor is closed on a graceful stop)
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning;
    std::optional<ssl::context> tls;
    std::chrono::steady_clock::time_point lastAcceptError{};
    std::atomic<int> unfinished{0};

    Impl(HttpServerOptions opts, RequestHandler h)
        : state(opts), options(std::move(opts)), handler(std::move(h)), ioc(std::max(1, options.ioThreads)),
          workers(static_cast<std::size_t>(std::max(1, options.workerThreads))),
          acceptor(asio::make_strand(ioc)), backOff(acceptor.get_executor()),
          keepRunning(ioc.get_executor()) {
        if (!options.tlsCertificate.empty() || !options.tlsKey.empty()) {
            tls.emplace(ssl::context::tls_server);
            tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                             ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
            // TLS 1.2 only with forward-secret key exchange and AEAD ciphers (TLS 1.3's are all such)
            SSL_CTX_set_cipher_list(tls->native_handle(),
                                    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305");
            SSL_CTX_set_options(tls->native_handle(), SSL_OP_CIPHER_SERVER_PREFERENCE);
            tls->use_certificate_chain_file(options.tlsCertificate);
            tls->use_private_key_file(options.tlsKey, ssl::context::pem);
        }
        tcp::endpoint endpoint(asio::ip::make_address(options.bind), options.port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
    }

    void admit(tcp::socket socket) {
        beast::error_code ignored;
        std::string remote = socket.remote_endpoint(ignored).address().to_string();
        ServerState::Closer evicted;
        const bool trusted = std::find(options.trustedProxies.begin(), options.trustedProxies.end(),
                                       remote) != options.trustedProxies.end();
        if (!state.openConnection(remote, trusted, evicted)) {
            // over the caps: the connection is closed at once and costs nothing more
            Metrics::instance().countRefused("connections");
            socket.close(ignored);
            return;
        }
        if (evicted) evicted();
        socket.set_option(tcp::no_delay(true), ignored);
        if (tls)
            std::make_shared<TlsSession>(std::move(socket), *tls, handler, workers, options,
                                         std::move(remote), state)
                ->start();
        else
            std::make_shared<PlainSession>(std::move(socket), handler, workers, options, std::move(remote),
                                           state)
                ->start();
    }

    // On a stop: the connections the system has already accepted for us are taken and served,
    // then the door closes (closing it with connections in its queue would reset them).
    void drainBacklog() {
        beast::error_code ec;
        acceptor.cancel(ec);
        acceptor.non_blocking(true, ec);
        for (;;) {
            tcp::socket socket(asio::make_strand(ioc));
            acceptor.accept(socket, ec);
            if (ec) break;
            admit(std::move(socket));
        }
        acceptor.close(ec);
        backOff.cancel();
    }

    void accept() {
        acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            // accepted just as the stop closed the door: served like the rest of the queue
            if (!ec && !acceptor.is_open()) return admit(std::move(socket));
            if (!acceptor.is_open()) return;
            if (ec) {
                // out of descriptors (or memory): wait a moment instead of spinning on the error
                const auto now = std::chrono::steady_clock::now();
                if (now - lastAcceptError > std::chrono::seconds(10)) {
                    lastAcceptError = now;
                    std::cerr << "elemora-server: cannot accept connections: " << ec.message() << "\n";
                }
                backOff.expires_after(std::chrono::milliseconds(100));
                backOff.async_wait([this](beast::error_code waited) {
                    if (!waited) accept();
                });
                return;
            }
            admit(std::move(socket));
            accept();
        });
    }
};

HttpServer::HttpServer(HttpServerOptions options, RequestHandler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

// Handlers still running on workers use members of Impl, so they are waited for before it is
// destroyed. run() must have returned by then, since its threads use Impl too.
HttpServer::~HttpServer() {
    stop();
    impl_->workers.join();
}

// Asks the socket, so it gives the real port when the options asked for port 0 and the system
// picked one.
unsigned short HttpServer::port() const {
    return impl_->acceptor.local_endpoint().port();
}

// Blocks until the context is stopped. The calling thread serves as well: with ioThreads at 4,
// three more are started.
void HttpServer::run() {
    impl_->accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < impl_->options.ioThreads; ++i)
        threads.emplace_back([this] { impl_->ioc.run(); });
    impl_->ioc.run();
    for (auto& thread : threads)
        thread.join();
}

// Ends run() at once: callbacks still queued are not run, so answers not yet sent are lost.
void HttpServer::stop() {
    impl_->ioc.stop();
}

void HttpServer::shutdown(int graceSeconds) {
    Impl& impl = *impl_;
    impl.state.draining = true;
    asio::post(impl.acceptor.get_executor(), [&impl] { impl.drainBacklog(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(graceSeconds);
    // a last moment for requests already on their way on kept-alive connections: each is answered
    // with "Connection: close"; then the connections still idle are closed
    const auto lastCall =
        std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
    std::this_thread::sleep_until(lastCall);
    for (auto& close : impl.state.takeIdle())
        close();
    {
        std::unique_lock lock(impl.state.mutex);
        impl.state.idle.wait_until(lock, deadline, [&impl] { return impl.state.inFlight == 0; });
    }
    impl.unfinished = impl.state.inFlight.load();
    impl.ioc.stop();
}

int HttpServer::unfinished() const {
    return impl_->unfinished;
}

} // namespace server
