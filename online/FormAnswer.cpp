/*
 * Parses the answer as JSON, prefers a non-empty "error" member of an object over the passed
 * error, and adds markup.
 */
#include "online/FormAnswer.h"

#include "engine/Json.h"

namespace online {

std::string RefusalHeading(const std::string& answerText, const std::string& error) {
    const engine::Json answer = engine::Json::Parse(answerText);
    std::string reason = answer.IsObject() ? answer["error"].AsString() : std::string();
    if (reason.empty()) reason = error;
    return "<size=20><color=#911>" + reason + "</color></size>";
}

} // namespace online
