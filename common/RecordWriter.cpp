/*
 * Builds the JSON text of one finished game by appending to a single string. WriteRecord sets down
 * the braces, commas and nested objects itself, while the two helpers each add one name and value
 * without a comma, so a new member needs its own separator. Member names go in unescaped and have
 * to be plain text.
 */
#include "common/GameRecord.h"

namespace common {

namespace {

void AppendMember(std::string& out, std::string_view name, int value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
}

// A JSON string: quotes, backslashes and control characters escaped; the plain names and versions
// the game writes come out unchanged.
void AppendText(std::string& out, std::string_view name, std::string_view value) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    out += name;
    out += "\":\"";
    for (char c : value) {
        // Unsigned first: where char is signed, UTF-8 bytes from 0x80 up would be negative and
        // pass for control characters below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // Two hex digits, high half first: a newline (0x0A) ends up as 000a after the u.
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::string WriteRecord(const GameRecord& record, std::int32_t scoreHash) {
    std::string out;
    out.reserve(256 + record.pointsLog.size() + record.combos.size() + record.replay.size());
    out += "{\"block_game_record\":{";
    AppendMember(out, "user_id", record.userId);
    out += ',';
    AppendMember(out, "score", record.score);
    out += ',';
    AppendMember(out, "speed", record.speed);
    out += ',';
    AppendMember(out, "clears", record.clears);
    out += ',';
    AppendMember(out, "difficulty", record.difficulty);
    out += ',';
    AppendMember(out, "time", record.time);
    out += ',';
    AppendMember(out, "water", record.water);
    out += ',';
    AppendMember(out, "earth", record.earth);
    out += ',';
    AppendMember(out, "air", record.air);
    out += ',';
    AppendMember(out, "fire", record.fire);
    out += ',';
    AppendMember(out, "void", record.voidAmount);
    out += ',';
    AppendText(out, "version", record.version);
    out += ",\"points_log\":";
    // Raw JSON goes in here and for combos, so both must hold a complete value: an empty string
    // would leave nothing after the colon and spoil the whole record.
    out += record.pointsLog;
    out += ",\"combos\":";
    out += record.combos;
    out += ',';
    AppendText(out, "controls", record.controls);
    out += ',';
    AppendText(out, "platform", record.platform);
    out += ',';
    AppendMember(out, "block_game_item_id", record.itemId);
    if (!record.replay.empty()) {
        out += ',';
        AppendText(out, "replay", record.replay);
    }
    // This second "time" stands outside the game's object and holds the local date; the one inside
    // is seconds of play.
    out += "},\"time\":{";
    AppendMember(out, "year", record.playedAt.year);
    out += ',';
    AppendMember(out, "month", record.playedAt.month);
    out += ',';
    AppendMember(out, "day", record.playedAt.day);
    out += ',';
    AppendMember(out, "hour", record.playedAt.hour);
    out += ',';
    AppendMember(out, "minute", record.playedAt.minute);
    out += ',';
    AppendMember(out, "second", record.playedAt.second);
    out += "},";
    AppendMember(out, "score_hash", scoreHash);
    out += '}';
    return out;
}

} // namespace common
