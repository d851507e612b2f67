#pragma once

#include "server/http/HttpTypes.h"

#include <string>

namespace server {

// The page a reset mail links to ("/password_reset?token=..."): a form for the new password that
// posts to the API's password_resets/complete with "password_reset[page]" = 1, which then answers
// with the outcome as a page instead of JSON. No script, nothing from outside, not framable, not
// cached, no referrer (the token is in the address); every text put into it is escaped.
HttpResponse ResetFormPage(const HttpRequest& request);

// The outcome of a form post from that page, in words.
HttpResponse ResetOutcomePage(int status, const std::string& message);

// Whether a post from the page comes from the page itself: a browser names the page's origin; a
// post made by another site's page names that site and is refused.
bool ResetPostFromOwnPage(const HttpRequest& request, const std::string& publicUrl);

// "&", "<", ">", quotes: safe inside HTML text and quoted attributes.
std::string EscapeHtml(const std::string& text);

} // namespace server
