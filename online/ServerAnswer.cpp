/*
 * Sorts failed requests into refusals and passing troubles, and checks an answer's members before
 * they are used. Status reads the error text and Words the body; IsServerRefusal needs both, and
 * IsTransient takes every other failure. AnswerCheck is a chain: each check returns the checker
 * itself, the first failure fills problem_, and later checks then do nothing, so a caller need
 * only look at Ok or Problem at the end.
 */
#include "online/ServerAnswer.h"

#include "engine/Log.h"
#include "ui/ToolkitHooks.h"

#include <cmath>
#include <cstdlib>

namespace online {

using engine::Json;

int ServerAnswer::Status(const std::string& error) {
    // "HTTP/1.1 503 Service Unavailable", or the bare number when the answer had no status line
    std::string_view rest = error;
    if (rest.starts_with("HTTP/")) {
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) return 0;
        // In "HTTP/1.1 503 Service Unavailable" the space is at index 8, so nine characters go and
        // "503 Service Unavailable" is left.
        rest.remove_prefix(space + 1);
    }
    if (rest.size() < 3) return 0;
    int status = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        status = status * 10 + (rest[i] - '0');
    }
    // The three digits must stand alone: "5030" gives 0, not 503.
    if (rest.size() > 3 && rest[3] != ' ') return 0;
    return status >= 100 && status <= 599 ? status : 0;
}

std::string ServerAnswer::Words(const std::string& text) {
    const Json body = Json::Parse(text);
    return body.IsObject() && body["error"].IsString() ? body["error"].AsString() : std::string();
}

bool ServerAnswer::IsServerRefusal(const std::string& text, const std::string& error) {
    const int status = Status(error);
    // 408 and 429 are 4xx codes, but they concern timing rather than the request itself, so they
    // count as transient even with words in the body. A 404 with an "error" text is a refusal; a
    // 404 with an HTML page is not.
    return status >= 400 && status < 500 && status != 408 && status != 429 && !Words(text).empty();
}

bool ServerAnswer::IsTransient(const std::string& text, const std::string& error) {
    // a lost connection, a time-out, a 429, a 5xx, or a page that is not the server's own words
    return !error.empty() && !IsServerRefusal(text, error);
}

void ServerAnswer::Refuse(const std::string& problem) {
    engine::Log("ERROR READING SERVER ANSWER: " + problem + "; nothing was changed");
    ui::ShowMenuMessage(kUnreadable);
}

AnswerCheck::AnswerCheck(std::string_view what, const Json& answer) : what_(what), answer_(answer) {
    // Failing here keeps the member checks from looking anything up in a value that is not an
    // object.
    if (!answer_.IsObject()) problem_ = what_ + ": not a JSON object";
}

AnswerCheck AnswerCheck::Parse(std::string_view what, const std::string& text) {
    return AnswerCheck(what, Json::Parse(text));
}

bool AnswerCheck::fail(std::string_view name, const std::string& why) {
    // Only the first problem is kept, in the form: login: "level" is missing. The false returned
    // lets checkNumber fail in one statement.
    if (problem_.empty()) problem_ = what_ + ": \"" + std::string(name) + "\" " + why;
    return false;
}

bool AnswerCheck::checkNumber(std::string_view name, double min, double max, bool required) {
    if (!Ok()) return false;
    const Json value = answer_[name];
    if (value.IsNull()) return required ? fail(name, "is missing") : true;
    bool numeric = value.IsNumber();
    if (value.IsString()) {
        // numeric text reads as its number; other text is not a number at all
        const std::string text = value.AsString();
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        // The whole text must be used up: "12" ends at the terminator, "12px" stops at the p.
        // Empty text also ends at its terminator, hence the separate test.
        numeric = !text.empty() && end && *end == '\0';
    }
    if (!numeric) return fail(name, "is not a number");
    const double number = value.AsNumber();
    // strtod accepts "nan" and "inf" as numbers, and NaN would slip past both comparisons because
    // each is false for it.
    if (!std::isfinite(number) || number < min || number > max)
        return fail(name, "is out of range (" + value.AsString() + ")");
    return true;
}

AnswerCheck& AnswerCheck::Integer(std::string_view name, std::int64_t min, std::int64_t max) {
    // The result can be dropped because a failure is already held in problem_. The bounds become
    // doubles, which are exact for whole numbers up to 2^53, well above kMaxAmount.
    checkNumber(name, static_cast<double>(min), static_cast<double>(max), true);
    return *this;
}

AnswerCheck& AnswerCheck::OptionalInteger(std::string_view name, std::int64_t min, std::int64_t max) {
    checkNumber(name, static_cast<double>(min), static_cast<double>(max), false);
    return *this;
}

AnswerCheck& AnswerCheck::OptionalNumber(std::string_view name, double min, double max) {
    checkNumber(name, min, max, false);
    return *this;
}

AnswerCheck& AnswerCheck::Text(std::string_view name, std::size_t maxBytes) {
    if (!Ok()) return *this;
    const Json value = answer_[name];
    if (!value.IsString()) {
        fail(name, value.IsNull() ? "is missing" : "is not text");
    } else {
        const std::size_t size = value.AsString().size();
        if (size == 0) fail(name, "is empty");
        if (size > maxBytes) fail(name, "is too long (" + std::to_string(size) + " bytes)");
    }
    return *this;
}

AnswerCheck& AnswerCheck::OptionalText(std::string_view name, std::size_t maxBytes) {
    if (!Ok()) return *this;
    const Json value = answer_[name];
    if (value.IsNull()) return *this;
    // Empty text passes here, unlike in Text.
    const std::size_t size = value.AsString().size();
    if (size > maxBytes) fail(name, "is too long (" + std::to_string(size) + " bytes)");
    return *this;
}

AnswerCheck& AnswerCheck::Object(std::string_view name) {
    if (Ok() && !answer_[name].IsObject())
        fail(name, answer_[name].IsNull() ? "is missing" : "is not an object");
    return *this;
}

} // namespace online
