#include "common/GameRecord.h"

namespace common {

namespace {

void AppendMember(std::string& out, std::string_view name, int value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
}

void AppendText(std::string& out, std::string_view name, std::string_view value) {
    out += '"';
    out += name;
    out += "\":\"";
    out += value;
    out += '"';
}

} // namespace

std::string WriteRecord(const GameRecord& record, std::int32_t scoreHash) {
    std::string out;
    out.reserve(256 + record.pointsLog.size() + record.combos.size());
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
    out += record.pointsLog;
    out += ",\"combos\":";
    out += record.combos;
    out += ',';
    AppendText(out, "controls", record.controls);
    out += ',';
    AppendText(out, "platform", record.platform);
    out += ',';
    AppendMember(out, "block_game_item_id", record.itemId);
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
