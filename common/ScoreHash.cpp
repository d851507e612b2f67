/*
 * Computes the check value of a game record from its numbers and a sum over the session token.
 * TokenCharSum reduces the token to one integer, which ScoreHash uses both as part of the starting
 * value and as the last number mixed in. All sums are unsigned and wrap. Both sides of a
 * comparison must use the same fields in the same order.
 */
#include "common/GameRecord.h"

namespace common {

// An empty token gives 0. The lead byte sets the sequence length; a stray continuation byte (0x80
// to 0xBF) counts as its own value.
std::int32_t TokenCharSum(std::string_view token) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < token.size();) {
        auto byte = static_cast<unsigned char>(token[i]);
        std::uint32_t codePoint = byte;
        std::size_t length = 1;
        if (byte >= 0xF0) {
            codePoint = byte & 0x07u;
            length = 4;
        } else if (byte >= 0xE0) {
            codePoint = byte & 0x0Fu;
            length = 3;
        } else if (byte >= 0xC0) {
            codePoint = byte & 0x1Fu;
            length = 2;
        }
        if (length > 1) {
            if (i + length > token.size()) {
                // a cut-off sequence counts byte by byte, like Latin-1
                codePoint = byte;
                // Only the lead byte is consumed, so the bytes after it are read afresh.
                length = 1;
            } else {
                // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233.
                for (std::size_t k = 1; k < length; ++k)
                    codePoint = (codePoint << 6) | (static_cast<unsigned char>(token[i + k]) & 0x3Fu);
            }
        }
        if (codePoint >= 0x10000) {
            // Beyond 16 bits UTF-16 uses two units, and both are added: U+1F600 gives 0xD83D +
            // 0xDE00 = 112189.
            codePoint -= 0x10000;
            sum += 0xD800u + (codePoint >> 10);
            sum += 0xDC00u + (codePoint & 0x3FFu);
        } else {
            sum += codePoint;
        }
        i += length;
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t ScoreHash(std::int32_t tokenCharSum, const GameRecord& record) {
    // Unsigned arithmetic wraps the same way on every platform; the result is read back as signed.
    std::uint32_t hash = 0x2545F491u ^ static_cast<std::uint32_t>(tokenCharSum);
    // Each step depends on the hash so far, so swapping two different values generally changes the
    // result. The added constant keeps a zero hash and a zero value from staying zero; the shift
    // brings high bits down into the low ones.
    auto mix = [&hash](int value) {
        hash ^= static_cast<std::uint32_t>(value);
        hash *= 16777619u;
        hash += 0x9E3779B9u;
        hash ^= hash >> 15;
    };
    // The order is part of the result. The user id, item id and text fields do not enter it.
    const int values[] = {record.score,          record.speed,         record.clears,
                          record.water,          record.earth,         record.air,
                          record.fire,           record.voidAmount,    record.difficulty,
                          record.time,           record.playedAt.year, record.playedAt.month,
                          record.playedAt.day,   record.playedAt.hour, record.playedAt.minute,
                          record.playedAt.second};
    for (int value : values)
        mix(value);
    mix(tokenCharSum);
    return static_cast<std::int32_t>(hash);
}

} // namespace common
