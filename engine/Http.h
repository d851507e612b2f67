#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// One exchange. It advances only in Http::Poll, on the main loop, and is complete once IsDone.
class HttpRequest {
public:
    bool IsDone() const { return done_; }
    // The answer's status code; 0 when no answer came.
    long Status() const { return status_; }
    // The answer's body, also on an error status; empty when no answer came.
    const std::string& Body() const { return body_; }
    // Empty on success (a 2xx answer). Otherwise says what failed: the status line of an error
    // answer ("HTTP/1.1 500 Internal Server Error"), "Couldn't resolve host: ..." for a failed name
    // lookup, "No network connection" while offline, a time-out, a refused connection, ...
    const std::string& Error() const { return error_; }
    // Seconds from sending to completion (to now while in flight).
    double Seconds() const;
    // The number of this request among those sent in this run (1, 2, ...); 0 for one that failed
    // before anything was sent.
    std::uint64_t Number() const { return number_; }

private:
    friend class Http;
    friend struct HttpTransfer;
    HttpRequest() = default;
    void finish(long status, std::string error);

    bool done_ = false;
    std::uint64_t number_ = 0;
    long status_ = 0;
    std::string body_;
    std::string error_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point finished_;
};

// The HTTP client: libcurl's multi interface, advanced once per frame by Poll on the main loop
// (no threads of ours). TLS certificates are verified; every request has a connect time-out and an
// overall time-out, so a dead server cannot hold a request forever. A request is sent once: one
// whose answer is lost completes with an error and is never sent again by the client.
class Http {
public:
    // A form post: application/x-www-form-urlencoded, UTF-8, fields in the given order.
    static std::shared_ptr<HttpRequest> Post(const std::string& url, const HttpFields& form,
                                             const HttpFields& headers = {});
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpFields& headers = {});

    // Advances every request in flight without waiting; called once per frame.
    static void Poll();
    static std::size_t InFlight();

    // While offline (the device reports no network) requests fail at once with
    // "No network connection" and nothing is sent.
    static void SetOffline(bool offline);
    static bool IsOffline();

    // Apply to requests started afterwards. Defaults: 10 s to connect, 30 s in all.
    static void SetTimeouts(double connectSeconds, double totalSeconds);

    // Replaying a recorded session: nothing is sent; each request completes in the first Poll after
    // its recorded answer was provided (by number, see HttpRequest::Number).
    static void SetReplayingAnswers(bool replaying);
    static void ProvideAnswer(std::uint64_t number, long status, std::string error, std::string body);
    // Told of every request as it completes in Poll, in the order they complete (the recorder).
    static void SetAnswerListener(std::function<void(const HttpRequest&)> listener);

    // Ends every request in flight (they complete with an error) and releases the client.
    static void Shutdown();

    // The form body as sent: name=value pairs joined by '&'; every byte but letters, digits and
    // "-._~" percent-encoded, brackets in names included ("user%5Bname%5D").
    static std::string EncodeForm(const HttpFields& form);
};

} // namespace engine
