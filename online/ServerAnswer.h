#pragma once
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace online {

// What a request's (text, error) pair says beyond success: the status of an error answer, the
// server's own words, and whether the failure is worth trying again.
class ServerAnswer {
public:
    // The HTTP status of an error text ("HTTP/1.1 429 Too Many Requests" gives 429); 0 when no
    // answer came (a lost connection, a time-out, offline) or there was no error.
    static int Status(const std::string& error);
    // The "error" member of a refusal's JSON body; empty when the body has none.
    static std::string Words(const std::string& text);
    // A refusal the server itself made: a 4xx with its JSON words. A proxy's page, a cut body or
    // a lost connection is not one.
    static bool IsServerRefusal(const std::string& text, const std::string& error);
    // No answer at all, too many requests, or a server fault: the same request may work later.
    static bool IsTransient(const std::string& text, const std::string& error);

    // An answer that was not applied: logs why and tells the player; the game keeps what it has.
    static void Refuse(const std::string& problem);
    static constexpr std::string_view kUnreadable = "The server's answer could not be read";
};

// Checks a server answer member by member before anything of it is applied: each number is read
// only within the range the game can use, each text within a length. The first member that fails
// makes the answer unreadable, and Problem says which and why (never the member's value when it
// is text: it may be a token).
class AnswerCheck {
public:
    // The largest amount of a currency the game holds: far beyond any real account, small enough
    // that sums of a few amounts stay exact in a double and in 64 bits.
    static constexpr std::int64_t kMaxAmount = 1'000'000'000'000'000; // 10^15

    AnswerCheck(std::string_view what, const engine::Json& answer);
    // Parses `text` first; text that is not a JSON object fails at once.
    static AnswerCheck Parse(std::string_view what, const std::string& text);

    // A number (or numeric text) within [min, max]; a missing member fails.
    AnswerCheck& Integer(std::string_view name, std::int64_t min, std::int64_t max);
    // The same, but a missing (or null) member passes: it reads as 0.
    AnswerCheck& OptionalInteger(std::string_view name, std::int64_t min, std::int64_t max);
    // A finite number within [min, max] when present.
    AnswerCheck& OptionalNumber(std::string_view name, double min, double max);
    // Text of at most maxBytes bytes; a missing member fails, and so does empty text.
    AnswerCheck& Text(std::string_view name, std::size_t maxBytes);
    // Text (or a JSON value stored as its text) of at most maxBytes when present.
    AnswerCheck& OptionalText(std::string_view name, std::size_t maxBytes);
    // An object member that must be there.
    AnswerCheck& Object(std::string_view name);

    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    const engine::Json& answer() const { return answer_; }

private:
    bool fail(std::string_view name, const std::string& why);
    bool checkNumber(std::string_view name, double min, double max, bool required);

    std::string what_;
    engine::Json answer_;
    std::string problem_;
};

} // namespace online
