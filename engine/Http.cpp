/*
 * Sends GET and form POST requests without blocking the game loop, and returns shared request
 * objects that are filled in later. Both kinds go through HttpTransfer::Start, which fails the
 * request at once, parks it until a recorded answer is provided, or hands it to curl. Poll has to
 * be called regularly: it moves the transfers on, finishes the completed ones and tells the answer
 * listener. All state sits in one client object without a lock, so calls belong on one thread.
 * Shutdown ends whatever is still open and leaves the client ready for another run.
 */
#include "engine/Http.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <map>
#include <string_view>

namespace engine {

namespace {

constexpr long kDefaultConnectMs = 10'000;
constexpr long kDefaultTotalMs = 30'000;
// Our answers are a few kilobytes; a body beyond this is a broken or hostile server.
constexpr std::size_t kMaxBodyBytes = 32u << 20;
constexpr long kMaxRedirects = 5;
const char* const kOfflineError = "No network connection";

// The usual wording for a status code, needed by statusError when the server sent none.
const char* reasonPhrase(long status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "";
    }
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return std::string(text);
}

// A line break in a name or value would let it start a header line of its own, so such a header is
// refused. An empty value is allowed, an empty name is not.
bool isHeaderSafe(const std::pair<std::string, std::string>& header) {
    auto& [name, value] = header;
    if (name.empty() || name.find_first_of(":\r\n ") != std::string::npos) return false;
    return value.find_first_of("\r\n") == std::string::npos;
}

// Header names ignore case. The lengths must match too, so "Content" does not find "Content-Type".
bool hasHeader(const HttpFields& headers, std::string_view name) {
    for (auto& header : headers)
        if (std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }))
            return true;
    return false;
}

} // namespace

// One exchange in flight: what curl needs to keep until the transfer is done.
struct HttpTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl keeps only a pointer to the body, so this copy has to live as long as the transfer.
    std::string postBody;
    std::string statusLine;
    std::shared_ptr<HttpRequest> request;
    // Set when onBody refuses data, so that failure() can name the real cause instead of curl's
    // general write error.
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpFields& headers,
                                              const std::string* postBody);
    static std::shared_ptr<HttpRequest> FailedAtOnce(const std::string& error);

    ~HttpTransfer() {
        // The handle goes first because it still refers to the header list. Both calls accept
        // null, which matters when Start gives up early.
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<HttpTransfer*>(self);
        std::string& body = transfer.request->body_;
        std::size_t bytes = size * count;
        // Checked before appending, so the body never grows past the limit; exactly 32 MB still
        // passes. Returning fewer bytes than were offered makes curl abort the transfer.
        if (body.size() + bytes > kMaxBodyBytes) {
            transfer.bodyTooLarge = true;
            return 0;
        }
        body.append(data, bytes);
        return bytes;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<HttpTransfer*>(self);
        // curl's header data has no terminating zero, so the length must come from size * count.
        std::string_view line(data, size * count);
        // Each answer (a redirect, then the final one) starts with its own status line.
        if (line.starts_with("HTTP/")) transfer.statusLine = trimmed(line);
        return size * count;
    }

    std::string failure(CURLcode result) const {
        if (bodyTooLarge) return "answer larger than " + std::to_string(kMaxBodyBytes >> 20) + " MB";
        // curl does not fill the buffer for every error; the general text for the code stands in
        // then.
        std::string detail = trimmed(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
        if (result == CURLE_COULDNT_RESOLVE_HOST) {
            // The game recognises a failed lookup by this prefix; curl now words it "Could not".
            constexpr std::string_view curlWording = "Could not resolve host";
            // "Could not resolve host: x" becomes "Couldn't resolve host: x"; any other wording is
            // kept whole behind the prefix.
            if (std::string_view(detail).starts_with(curlWording))
                return "Couldn't resolve host" + detail.substr(curlWording.size());
            return "Couldn't resolve host: " + detail;
        }
        return detail;
    }

    // "HTTP/1.1 500 Internal Server Error"; a status line without a phrase (HTTP/2) gets the usual one.
    std::string statusError(long status) const {
        std::string line = statusLine.empty() ? std::to_string(status) : statusLine;
        // Looks for a second space. "HTTP/2 503" has one and becomes "HTTP/2 503 Service
        // Unavailable", while "HTTP/1.1 404 Not Found" stays as it is. For a bare "404" the first
        // find gives npos, npos + 1 wraps to 0, and the phrase is added as well.
        if (line.find(' ', line.find(' ') + 1) == std::string::npos && *reasonPhrase(status))
            line += std::string(" ") + reasonPhrase(status);
        return line;
    }
};

namespace {

struct RecordedAnswer {
    long status = 0;
    std::string error, body;
};

struct HttpClient {
    CURLM* multi = nullptr;
    // Owns the transfers, keyed by handle because curl's completion messages name only the handle.
    std::map<CURL*, std::unique_ptr<HttpTransfer>> transfers;
    // The number of the latest request, counting from 1. Requests that fail at once take no
    // number, so a replay that starts the same requests in the same order gets the same numbers.
    std::uint64_t sent = 0;
    bool replaying = false;
    std::map<std::uint64_t, std::shared_ptr<HttpRequest>> awaitingAnswer;
    // Answers by request number; one may be provided before its request is made and waits here.
    std::map<std::uint64_t, RecordedAnswer> answers;
    std::function<void(const HttpRequest&)> answerListener;
    bool offline = false;
    long connectMs = kDefaultConnectMs;
    long totalMs = kDefaultTotalMs;

    // A game that quits without Shutdown still releases its connections.
    ~HttpClient() {
        // Each handle leaves the multi handle before it is destroyed, and the multi handle goes
        // last. After a Shutdown there is nothing left to do here.
        for (auto& [easy, transfer] : transfers)
            curl_multi_remove_handle(multi, easy);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    // curl is started by the first request that really goes out, so offline and replayed runs do
    // not start it. Shutdown resets the pointer, and the next request starts it again.
    CURLM* ensureMulti() {
        if (!multi) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            multi = curl_multi_init();
        }
        return multi;
    }
};

HttpClient& client() {
    static HttpClient instance;
    return instance;
}

} // namespace

// The caller gets a request that is already done, with status 0 and the error, and so needs no
// separate path for a failed start. The answer listener is not told.
std::shared_ptr<HttpRequest> HttpTransfer::FailedAtOnce(const std::string& error) {
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest);
    request->finish(0, error);
    return request;
}

std::shared_ptr<HttpRequest> HttpTransfer::Start(const std::string& url, const HttpFields& headers,
                                                 const std::string* postBody) {
    auto& http = client();
    if (http.offline) return FailedAtOnce(kOfflineError);
    for (auto& header : headers)
        if (!isHeaderSafe(header)) return FailedAtOnce("invalid request header \"" + header.first + "\"");
    // Nothing is sent in a replay. The offline and header checks come first, so a request they
    // refuse takes no number here either.
    if (http.replaying) {
        auto request = std::shared_ptr<HttpRequest>(new HttpRequest);
        request->number_ = ++http.sent;
        http.awaitingAnswer.emplace(request->number_, request);
        return request;
    }
    CURLM* multi = http.ensureMulti();
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->easy = curl_easy_init();
    if (!multi || !transfer->easy) return FailedAtOnce("cannot start an HTTP request");
    transfer->request = std::shared_ptr<HttpRequest>(new HttpRequest);

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Both the first address and any redirect are held to HTTP and HTTPS; curl itself can speak
    // other protocols, such as reading local files.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl require that the certificate names the host being contacted.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    // A connection of its own for every request: curl sends a request again by itself when a reused
    // connection closes before the answer, and the server may already have applied the first one
    // (a purchase paid twice). The caller learns of the loss and decides.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // Keeps curl from using signals for its timeouts, which does not go well with other threads in
    // the process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, http.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, http.totalMs);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Elemora");
    // curl now holds raw pointers into the transfer. They stay good when the unique_ptr moves into
    // the map, because the object itself does not move.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    if (postBody) {
        transfer->postBody = *postBody;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->postBody.size()));
        // A Content-Type from the caller, in any letter case, replaces the default; otherwise both
        // would be sent.
        if (!hasHeader(headers, "Content-Type"))
            transfer->headers =
                curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip before a larger body.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (auto& [name, value] : headers) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // curl_slist_append copies the text, so the local line may go out of scope.
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // Set only once the list is complete, since its head is null until the first append.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return FailedAtOnce("cannot start an HTTP request");
    auto request = transfer->request;
    // Numbered only after curl has accepted the handle, so a failed start leaves no hole in the
    // count. The bytes move later, in Poll.
    request->number_ = ++http.sent;
    http.transfers.emplace(easy, std::move(transfer));
    return request;
}

// Runs on while the request is open and stands still once it is done.
double HttpRequest::Seconds() const {
    auto end = done_ ? finished_ : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - started_).count();
}

// An empty error means success. The body must be in place before this call, as done_ marks the
// whole request as ready.
void HttpRequest::finish(long status, std::string error) {
    status_ = status;
    error_ = std::move(error);
    finished_ = std::chrono::steady_clock::now();
    done_ = true;
}

// Everything but letters, digits and "-._~" is percent-encoded byte by byte, a space as %20: the
// field "a b" with value "1&2" gives "a%20b=1%262".
std::string Http::EncodeForm(const HttpFields& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto append = [](std::string& out, std::string_view text) {
        // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127.
        for (unsigned char c : text) {
            bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '.' || c == '_' || c == '~';
            if (unreserved) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    std::string body;
    for (auto& [name, value] : form) {
        // Even a first field with empty name and value leaves "=" behind, so the next one still
        // gets its separator.
        if (!body.empty()) body += '&';
        append(body, name);
        body += '=';
        append(body, value);
    }
    return body;
}

std::shared_ptr<HttpRequest> Http::Post(const std::string& url, const HttpFields& form,
                                        const HttpFields& headers) {
    std::string body = EncodeForm(form);
    // The pointer alone marks a POST; an empty form is still posted, with an empty body.
    return HttpTransfer::Start(url, headers, &body);
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpFields& headers) {
    return HttpTransfer::Start(url, headers, nullptr);
}

void Http::Poll() {
    auto& http = client();
    // Replayed requests finish in the order of their numbers, each as soon as its answer is there;
    // the others keep waiting.
    for (auto at = http.awaitingAnswer.begin(); at != http.awaitingAnswer.end();) {
        auto answer = http.answers.find(at->first);
        if (answer == http.answers.end()) {
            ++at;
            continue;
        }
        HttpRequest& request = *at->second;
        request.body_ = std::move(answer->second.body);
        request.finish(answer->second.status, std::move(answer->second.error));
        if (http.answerListener) http.answerListener(request);
        http.answers.erase(answer);
        at = http.awaitingAnswer.erase(at);
    }
    // A transfer in the map implies that the multi handle exists, so the calls below do not meet a
    // null one.
    if (http.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(http.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(http.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = http.transfers.find(message->easy_handle);
        if (found == http.transfers.end()) continue;
        // Taken out of the map first: when the listener runs, InFlight no longer counts this
        // transfer, which is freed at the end of the turn.
        std::unique_ptr<HttpTransfer> transfer = std::move(found->second);
        http.transfers.erase(found);
        // Read before the handle is removed, because removing it invalidates the message.
        CURLcode result = message->data.result;
        curl_multi_remove_handle(http.multi, transfer->easy);

        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        // A transport failure takes precedence over the status. An answer outside 200 to 299
        // counts as an error too, but its body stays in the request.
        if (result != CURLE_OK)
            error = transfer->failure(result);
        else if (status < 200 || status >= 300)
            error = transfer->statusError(status);
        transfer->request->finish(status, std::move(error));
        if (http.answerListener) http.answerListener(*transfer->request);
    }
}

void Http::SetReplayingAnswers(bool replaying) {
    client().replaying = replaying;
}

void Http::ProvideAnswer(std::uint64_t number, long status, std::string error, std::string body) {
    // A second answer for the same number replaces one that has not been handed over yet.
    client().answers[number] = {status, std::move(error), std::move(body)};
}

void Http::SetAnswerListener(std::function<void(const HttpRequest&)> listener) {
    client().answerListener = std::move(listener);
}

std::size_t Http::InFlight() {
    // Replayed requests awaiting an answer are not counted, so they do not slow a headless run to
    // real time.
    return client().transfers.size();
}

void Http::SetOffline(bool offline) {
    // Affects requests started from now on; transfers already under way carry on.
    client().offline = offline;
}
bool Http::IsOffline() {
    return client().offline;
}

void Http::SetTimeouts(double connectSeconds, double totalSeconds) {
    auto& http = client();
    // 2.5 seconds becomes 2500 ms; zero or less restores the default. The values are read when a
    // request starts, so open ones keep theirs.
    http.connectMs = connectSeconds > 0 ? static_cast<long>(connectSeconds * 1000) : kDefaultConnectMs;
    http.totalMs = totalSeconds > 0 ? static_cast<long>(totalSeconds * 1000) : kDefaultTotalMs;
}

// Open requests are finished with an error, so whoever holds one does not wait forever; the
// listener is not told. The offline setting and the timeouts survive.
void Http::Shutdown() {
    auto& http = client();
    for (auto& [easy, transfer] : http.transfers) {
        // Must come before transfers.clear(), which destroys the handles.
        curl_multi_remove_handle(http.multi, easy);
        transfer->request->finish(0, "request cancelled: the HTTP client shut down");
    }
    http.transfers.clear();
    for (auto& [number, request] : http.awaitingAnswer)
        request->finish(0, "request cancelled: the HTTP client shut down");
    http.awaitingAnswer.clear();
    http.answers.clear();
    // The next run counts from 1 again, as recorded answers are matched by number.
    http.sent = 0;
    http.replaying = false;
    http.answerListener = nullptr;
    if (http.multi) {
        curl_multi_cleanup(http.multi);
        curl_global_cleanup();
        http.multi = nullptr;
    }
}

} // namespace engine
