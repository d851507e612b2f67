#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The runner's words: a script line splits on any blank (space, tab, line feed, vertical tab,
// form feed, carriage return), the same set everywhere, so a line of blanks is empty.
inline constexpr std::string_view kScriptBlanks = " \t\n\v\f\r";

std::vector<std::string> ScriptWords(std::string_view line);
// Everything after the first `count` words, as written (blanks before it dropped).
std::string ScriptRestAfter(std::string_view line, int count);
bool IsBlankLine(std::string_view line);

// A JSON string of the text (quotes, backslashes and control characters escaped).
std::string QuoteText(std::string_view text);
// The text of a whole JSON string; nothing when `quoted` is not exactly one.
std::optional<std::string> UnquoteText(std::string_view quoted);

// The words of an `option` line: a word that starts with a double quote is a JSON string and may
// hold blanks. Nothing when such a word does not end.
std::optional<std::vector<std::string>> OptionWords(std::string_view line);
// An option value as an `option` line writes it: plain when it reads back as one word, else quoted.
std::string OptionValue(std::string_view value);

// Whether a text command (input-text, type, set-string) reads `text` back exactly when it is
// written plainly: no blank at either end, no control character.
bool ReadsBackPlain(std::string_view text);
// The line of a text command: "COMMAND KEY TEXT" when that reads back exactly, else
// "COMMAND-json KEY "TEXT"" with the text as a JSON string. An empty key is left out.
std::string TextCommandLine(std::string_view command, std::string_view key, std::string_view text);

} // namespace engine
