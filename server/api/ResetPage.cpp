/*
 * Produces the HTML pages of a password reset and decides whether a posted form came from them.
 * ResetFormPage checks the token's shape and puts it in a hidden field, so the post carries it on;
 * ResetOutcomePage then words the result. Both build their answer through Page, which adds the
 * layout and the response headers. ResetPostFromOwnPage keeps no state and judges a post by its
 * request headers alone.
 */
#include "server/api/ResetPage.h"

#include "server/api/FormDecoder.h"

namespace server {

namespace {

const char* const pageStyle =
    "body{font-family:sans-serif;background:#1d2430;color:#eef;display:flex;justify-content:center;"
    "padding:8vh 1em;margin:0}main{max-width:24em;width:100%}h1{font-size:1.5em}label{display:block;"
    "margin:1em 0 .3em}input{width:100%;box-sizing:border-box;padding:.6em;font-size:1em;border-radius:.4em;"
    "border:1px solid #889}button{margin-top:1.4em;width:100%;padding:.7em;font-size:1.1em;border:0;"
    "border-radius:.4em;background:#e9a23b;color:#1d2430}p.note{color:#bbc}";

// The title is escaped here, but the body is inserted as it stands because it holds markup.
// Callers must pass any variable text in it through EscapeHtml first.
HttpResponse Page(int status, const std::string& title, const std::string& body) {
    HttpResponse response(status,
                          "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                          "<title>" +
                              EscapeHtml(title) + "</title><style>" + pageStyle +
                              "</style></head><body><main><h1>" + EscapeHtml(title) + "</h1>" + body +
                              "</main></body></html>",
                          "text/html; charset=utf-8");
    // The policy starts from 'none', so a script, image or font added to the page would not load
    // until it is allowed here. 'unsafe-inline' is needed for the style element above, and
    // form-action 'self' for the form's post.
    response.headers = {
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                                    "frame-ancestors 'none'; base-uri 'none'"},
        {"X-Frame-Options", "DENY"},
        {"X-Content-Type-Options", "nosniff"},
        // the page's address carries the reset token: it is never sent to another site, but the
        // form's post to this server keeps its Origin (with "no-referrer" browsers send "null")
        {"Referrer-Policy", "same-origin"},
        {"Cache-Control", "no-store"},
    };
    return response;
}

// Checks the form only: exactly 64 lowercase hex digits, so uppercase is refused. Whether the
// token exists or has expired is not looked up here.
bool IsResetToken(const std::string& token) {
    if (token.size() != 64) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// "scheme://host[:port]" of an address.
std::string OriginOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    auto path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

} // namespace

// Works in a single pass, so the '&' of an entity just written is not escaped again: "<a&b>"
// becomes "&lt;a&amp;b&gt;". Other bytes are copied unchanged, which leaves UTF-8 text intact.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

HttpResponse ResetFormPage(const HttpRequest& request) {
    std::string error;
    auto query = DecodeForm(request.query, error);
    // A query that cannot be decoded is treated like a missing token: both give an empty string,
    // fail the check below and end in the 404 page.
    const std::string token = query ? query->text("token") : "";
    if (!IsResetToken(token))
        return Page(404, "This link is not valid",
                    "<p>The address is incomplete. Please open the link from the mail again, or ask the game "
                    "for a new one.</p>");
    // The token is only hex digits by now, so escaping leaves it as it is; it keeps to the rule
    // for Page's body. The length limits on the inputs act in the browser alone, and a post made
    // any other way can carry any length.
    return Page(
        200, "Choose a new password",
        "<form method=\"post\" action=\"/api/v2/password_resets/complete\">"
        "<input type=\"hidden\" name=\"password_reset[token]\" value=\"" +
            EscapeHtml(token) +
            "\"><input type=\"hidden\" name=\"password_reset[page]\" value=\"1\">"
            "<label for=\"password\">New password (8 to 128 characters)</label>"
            "<input id=\"password\" type=\"password\" name=\"password_reset[password]\" minlength=\"8\" "
            "maxlength=\"128\" autocomplete=\"new-password\" required>"
            "<label for=\"confirmation\">The same password again</label>"
            "<input id=\"confirmation\" type=\"password\" name=\"password_reset[password_confirmation]\" "
            "minlength=\"8\" maxlength=\"128\" autocomplete=\"new-password\" required>"
            "<button type=\"submit\">Change the password</button></form>"
            "<p class=\"note\">The link works once, for an hour after it was sent.</p>");
}

HttpResponse ResetOutcomePage(int status, const std::string& message) {
    // Only 200 counts as success; any other status, even another 2xx, gets the page saying the
    // password was not changed. The status is also passed on as the response's own.
    if (status == 200)
        return Page(200, "Your password has been changed",
                    "<p>" + EscapeHtml(message) +
                        "</p><p>You can now sign in in the game with the new password.</p>");
    return Page(status, "The password was not changed", "<p>" + EscapeHtml(message) + "</p>");
}

bool ResetPostFromOwnPage(const HttpRequest& request, const std::string& publicUrl) {
    // no Origin: not a browser's cross-site form post (browsers send it on every cross-origin POST)
    if (request.origin.empty()) return true;
    // The match is exact, so publicUrl has to spell scheme, host and port the way browsers do in
    // Origin. Its path does not matter, since OriginOf drops it.
    if (request.origin == OriginOf(publicUrl)) return true;
    // a browser set to send no referrer says "null"; its own Sec-Fetch-Site still tells where the
    // form was (a header no page can set)
    return request.origin == "null" && request.fetchSite == "same-origin";
}

} // namespace server
