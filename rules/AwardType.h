#pragma once
#include <string_view>

namespace puzzle {

// The type of every points award; the names are logged per game and sent with the game record.
enum class AwardType { Drop, DestroySquare, DestroyedAdjacentBlocks, AllClear, TechBonus, Void };

inline constexpr std::string_view AwardTypeName(AwardType type) {
    switch (type) {
    case AwardType::Drop:
        return "DROP";
    case AwardType::DestroySquare:
        return "DESTROY_SQUARE";
    case AwardType::DestroyedAdjacentBlocks:
        return "DESTROYED_ADJACENT_BLOCKS";
    case AwardType::AllClear:
        return "ALL_CLEAR";
    case AwardType::TechBonus:
        return "TECH_BONUS";
    case AwardType::Void:
        return "VOID";
    }
    return "";
}

} // namespace puzzle
