#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace online {

enum class LocalKeyType { Int, String };

// One key of the local store: its type and, where the game writes one, its default.
struct LocalKey {
    std::string_view key;
    LocalKeyType type;
    std::optional<int> defaultInt = std::nullopt;
    std::optional<std::string_view> defaultText = std::nullopt;
};

// Every key the game keeps in the local store. A key never written reads as 0 or "".
std::span<const LocalKey> LocalKeys();
// The key's entry, or nullptr for a key the game does not keep.
const LocalKey* FindLocalKey(std::string_view key);
// The written default of an integer or text key (0 or "" when it has none).
int DefaultInt(std::string_view key);
std::string_view DefaultText(std::string_view key);

// The keys a log-out keeps.
inline constexpr std::string_view KeptThroughLogOut[] = {"guest_name", "guest_token", "score_version",
                                                         "platform"};

} // namespace online
