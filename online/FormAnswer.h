#pragma once
#include <string>

namespace online {

// The heading of a form the server refused: the server's own words for the player (the answer's
// "error" member) when it sent any, else the failure's text, small and in the refusal colour.
std::string RefusalHeading(const std::string& answerText, const std::string& error);

} // namespace online
