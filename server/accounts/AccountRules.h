#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Each check returns the refusal a player reads, or nothing when the entry is acceptable.
std::optional<std::string> CheckAccountName(std::string_view name);
std::optional<std::string> CheckGuestName(std::string_view name, std::string_view validationHash);
std::optional<std::string> CheckEmail(std::string_view email);
std::optional<std::string> CheckPassword(std::string_view password, std::string_view confirmation,
                                         std::string_view name);

// The key that makes names and addresses unique regardless of letter case: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic capitals become small letters.
std::string FoldCase(std::string_view text);
// The key of an address as it was made before letters beyond ASCII were folded (rows stored then
// keep it until the account's address is written again).
std::string FoldAsciiCase(std::string_view text);

// Characters (code points) of a UTF-8 text: what a player counts, not bytes.
std::size_t CharacterCount(std::string_view text);

// Sum of the name's UTF-16 code units, as the game computes it for a new guest.
int NameHash(std::string_view name);

} // namespace server
