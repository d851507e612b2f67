#pragma once

#include <string>

namespace server {

struct HttpRequest {
    std::string method; // "GET", "POST", ...
    std::string path;   // target without the query
    std::string query;  // after '?', without it
    std::string contentType;
    std::string authorization;
    std::string remoteAddress;
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

} // namespace server
