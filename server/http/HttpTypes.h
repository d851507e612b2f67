#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
    std::string method; // "GET", "POST", ...
    std::string path;   // target without the query
    std::string query;  // after '?', without it
    std::string contentType;
    std::string authorization;
    std::string origin;     // the Origin header a browser sends with a form post
    std::string fetchSite;  // Sec-Fetch-Site: where a browser's request came from ("same-origin", ...)
    std::string requestKey; // the Idempotency-Key header: a repeated key is answered, not applied again
    std::string remoteAddress;
    std::string body;
};

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int status_, std::string body_, std::string contentType_ = "application/json")
        : status(status_), body(std::move(body_)), contentType(std::move(contentType_)) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers; // added to the answer (e.g. Retry-After)
};

} // namespace server
