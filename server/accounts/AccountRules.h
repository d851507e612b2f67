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

// The key that makes names and addresses unique regardless of letter case.
std::string FoldCase(std::string_view text);

// Sum of the name's UTF-16 code units, as the game computes it for a new guest.
int NameHash(std::string_view name);

} // namespace server
