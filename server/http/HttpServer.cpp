#include "server/http/HttpServer.h"

#include <optional>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr auto readTimeout = std::chrono::seconds(30);
constexpr std::size_t headerLimit = 8 * 1024;

std::string ErrorBody(std::string_view message) {
    return std::string("{\"error\":\"") + std::string(message) + "\"}";
}

// One keep-alive connection. `Derived` supplies `stream()` (plain TCP or TLS).
template <class Derived> class Session {
public:
    Session(beast::flat_buffer buffer, const RequestHandler& handler, asio::thread_pool& workers,
            std::size_t bodyLimit, std::string remote, bool runInline)
        : buffer_(std::move(buffer)), handler_(handler), workers_(workers), bodyLimit_(bodyLimit),
          remote_(std::move(remote)), inline_(runInline) {}

protected:
    Derived& derived() { return static_cast<Derived&>(*this); }

    void readRequest() {
        parser_.emplace();
        parser_->header_limit(headerLimit);
        parser_->body_limit(bodyLimit_);
        beast::get_lowest_layer(derived().stream()).expires_after(readTimeout);
        http::async_read(
            derived().stream(), buffer_, *parser_,
            [self = derived().shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
            ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::ssl::error::stream_truncated)
            return derived().close();
        if (ec == http::error::body_limit) {
            return sendError(http::status::payload_too_large, "The request is too large.");
        }
        if (ec) {
            return sendError(http::status::bad_request, "The request is not valid HTTP.");
        }
        auto message = parser_->release();
        keepAlive_ = message.keep_alive();
        auto request = std::make_shared<HttpRequest>();
        request->method = std::string(message.method_string());
        std::string_view target = message.target();
        auto question = target.find('?');
        request->path = std::string(target.substr(0, question));
        if (question != std::string_view::npos) request->query = std::string(target.substr(question + 1));
        request->contentType = std::string(message[http::field::content_type]);
        request->authorization = std::string(message[http::field::authorization]);
        request->remoteAddress = remote_;
        request->body = std::move(message.body());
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
            std::cerr << "elemora-server: request " << request.method << " " << request.path
                      << " failed: " << error.what() << "\n";
            return {500, ErrorBody("The server failed; please try again later.")};
        }
    }

    void sendError(http::status status, std::string_view message) {
        keepAlive_ = false;
        write({static_cast<int>(status), ErrorBody(message)});
    }

    void write(HttpResponse response) {
        auto message = std::make_shared<http::response<http::string_body>>();
        message->version(11);
        message->result(static_cast<unsigned>(response.status));
        message->set(http::field::server, "elemora-server");
        message->set(http::field::content_type, response.contentType);
        for (const auto& [name, value] : response.headers)
            message->set(name, value);
        message->keep_alive(keepAlive_);
        message->body() = std::move(response.body);
        message->prepare_payload();
        beast::get_lowest_layer(derived().stream()).expires_after(readTimeout);
        http::async_write(derived().stream(), *message,
                          [self = derived().shared_from_this(), message](beast::error_code ec, std::size_t) {
                              if (ec) return self->close();
                              if (!self->keepAlive_) return self->close();
                              self->readRequest();
                          });
    }

    beast::flat_buffer buffer_;

private:
    const RequestHandler& handler_;
    asio::thread_pool& workers_;
    std::size_t bodyLimit_;
    std::string remote_;
    bool inline_;
    bool keepAlive_ = true;
    std::optional<http::request_parser<http::string_body>> parser_;
};

class PlainSession : public Session<PlainSession>, public std::enable_shared_from_this<PlainSession> {
public:
    PlainSession(tcp::socket socket, const RequestHandler& handler, asio::thread_pool& workers,
                 std::size_t bodyLimit, std::string remote, bool runInline)
        : Session(beast::flat_buffer(), handler, workers, bodyLimit, std::move(remote), runInline),
          stream_(std::move(socket)) {}
    beast::tcp_stream& stream() { return stream_; }
    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readRequest(); });
    }
    void close() {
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
               asio::thread_pool& workers, std::size_t bodyLimit, std::string remote, bool runInline)
        : Session(beast::flat_buffer(), handler, workers, bodyLimit, std::move(remote), runInline),
          stream_(std::move(socket), context) {}
    beast::ssl_stream<beast::tcp_stream>& stream() { return stream_; }
    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
            beast::get_lowest_layer(self->stream_).expires_after(readTimeout);
            self->stream_.async_handshake(ssl::stream_base::server, self->buffer_.data(),
                                          [self](beast::error_code ec, std::size_t used) {
                                              if (ec) return;
                                              self->buffer_.consume(used);
                                              self->readRequest();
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
    HttpServerOptions options;
    RequestHandler handler;
    asio::io_context ioc;
    asio::thread_pool workers;
    tcp::acceptor acceptor;
    std::optional<ssl::context> tls;

    Impl(HttpServerOptions opts, RequestHandler h)
        : options(std::move(opts)), handler(std::move(h)), ioc(std::max(1, options.ioThreads)),
          workers(static_cast<std::size_t>(std::max(1, options.workerThreads))),
          acceptor(asio::make_strand(ioc)) {
        if (!options.tlsCertificate.empty() || !options.tlsKey.empty()) {
            tls.emplace(ssl::context::tls_server);
            tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                             ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
            tls->use_certificate_chain_file(options.tlsCertificate);
            tls->use_private_key_file(options.tlsKey, ssl::context::pem);
        }
        tcp::endpoint endpoint(asio::ip::make_address(options.bind), options.port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
    }

    void accept() {
        acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            if (!ec) {
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::string remote = socket.remote_endpoint(ignored).address().to_string();
                if (tls) {
                    auto session = std::make_shared<TlsSession>(std::move(socket), *tls, handler, workers,
                                                                options.bodyLimit, std::move(remote),
                                                                options.workerThreads == 0);
                    session->start();
                } else {
                    auto session =
                        std::make_shared<PlainSession>(std::move(socket), handler, workers, options.bodyLimit,
                                                       std::move(remote), options.workerThreads == 0);
                    session->start();
                }
            }
            accept();
        });
    }
};

HttpServer::HttpServer(HttpServerOptions options, RequestHandler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

HttpServer::~HttpServer() {
    stop();
    impl_->workers.join();
}

unsigned short HttpServer::port() const {
    return impl_->acceptor.local_endpoint().port();
}

void HttpServer::run() {
    impl_->accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < impl_->options.ioThreads; ++i)
        threads.emplace_back([this] { impl_->ioc.run(); });
    impl_->ioc.run();
    for (auto& thread : threads)
        thread.join();
}

void HttpServer::stop() {
    impl_->ioc.stop();
}

} // namespace server
