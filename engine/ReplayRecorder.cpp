#include "engine/ReplayRecorder.h"

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/ScriptText.h"
#include "engine/Store.h"
#include "engine/UiInputField.h"
#include "engine/canvas/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::string pixel(float v) {
    // Whole pixels print without a fraction, so replays read cleanly.
    if (std::floor(v) == v) return std::to_string(static_cast<long>(v));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

// A text of the same length and the same sum of character codes, without quotes or backslashes:
// what the record's check value reads of a token, without the token.
std::string standIn(std::string_view token) {
    long long sum = 0;
    for (unsigned char c : token) {
        if (c >= 0x80) return std::string(token.size(), '0'); // hex tokens only keep their sum
        sum += c;
    }
    std::string out(token.size(), '0');
    long long rest = sum - static_cast<long long>('0') * static_cast<long long>(token.size());
    if (rest < 0) return out;
    for (char& c : out) {
        long long add = std::min<long long>(rest, 'z' - '0');
        if ('0' + add == '\\') --add;
        c = static_cast<char>('0' + add);
        rest -= add;
    }
    return out;
}

// Every "token":"..." member of a JSON text, its value replaced by a stand-in.
std::string withoutTokens(std::string text) {
    constexpr std::string_view name = "\"token\"";
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        std::size_t value = text.find_first_not_of(" \t\r\n", at + name.size());
        if (value == std::string::npos || text[value] != ':') continue;
        value = text.find_first_not_of(" \t\r\n", value + 1);
        if (value == std::string::npos || text[value] != '"') continue;
        const std::size_t end = text.find_first_of("\"\\", value + 1);
        if (end == std::string::npos || text[end] != '"') continue; // an escaped token stays out of reach
        text.replace(value + 1, end - value - 1,
                     standIn(std::string_view(text).substr(value + 1, end - value - 1)));
    }
    return text;
}
} // namespace

bool ReplayRecorder::Open(const std::string& path, const Options& options) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fprintf(file_, "# Elemora session recording: replay with elemora --headless --script %s\n",
                 path.c_str());
    std::fprintf(file_, "option --seed %u\n", Random::seed());
    std::fprintf(file_, "option --size %dx%d\n", Device::ScreenWidth(), Device::ScreenHeight());
    std::fprintf(file_, "option --platform %s\n", OptionValue(Device::Platform()).c_str());
    if (!options.deviceModel.empty())
        std::fprintf(file_, "option --device-model %s\n", OptionValue(options.deviceModel).c_str());
    std::fprintf(file_, "option --frame-time %.17g\n", options.frameTime);
    if (options.offline) std::fprintf(file_, "option --offline\n");
    std::fprintf(file_, "option --replay-answers\n");
    // The replay runs on a store of its own, never on the player's, even when this one is empty.
    std::fprintf(file_, "fresh-store\n");
    // The local store as the session found it, so the replay starts from the same settings
    // (tutorial done, difficulty, bindings, a signed-in session). Session secrets are stand-ins
    // (the answers' tokens are the same stand-ins): a bug report must not carry the player's
    // login, and a replay must not sign in as them, yet it resumes the session the same way.
    Json stored = Json::Parse(Store::DumpJson());
    for (const auto& member : stored) {
        const bool secret = member.name == "token" || member.name == "guest_token";
        const std::string value =
            secret ? Json(standIn(member.value.AsString())).Dump() : member.value.Dump();
        std::fprintf(file_, "preset %.*s %s\n", static_cast<int>(member.name.size()), member.name.data(),
                     value.c_str());
    }
    std::fflush(file_);
    return true;
}

std::string ReplayRecorder::EventLine(const InputEvent& e) {
    using T = InputEvent::Type;
    std::string at = pixel(e.position.x) + " " + pixel(e.position.y);
    std::string finger = std::to_string(e.finger) + " ";
    switch (e.type) {
    case T::KeyDown:
        return "key down " + std::string(KeyName(e.key));
    case T::KeyUp:
        return "key up " + std::string(KeyName(e.key));
    case T::MouseDown:
        return "mouse down " + at;
    case T::MouseMove:
        return "mouse move " + at;
    case T::MouseUp:
        return "mouse up " + at;
    case T::TouchDown:
        return "touch down " + finger + at;
    case T::TouchMove:
        return "touch move " + finger + at;
    case T::TouchUp:
        return "touch up " + finger + at;
    case T::Text:
        return TextCommandLine("input-text", "", e.text);
    case T::KeyRepeat:
        return "key repeat " + std::string(KeyName(e.key));
    case T::Wheel:
        return "wheel " + pixel(e.position.x) + " " + pixel(e.position.y);
    case T::PadDown:
        return "pad down " + std::string(PadButtonName(e.padButton));
    case T::PadUp:
        return "pad up " + std::string(PadButtonName(e.padButton));
    case T::PadAxis:
        return "pad axis " + std::string(PadAxisName(e.padAxis)) + " " + pixel(e.value);
    case T::PadAdded:
        return "pad plug in";
    case T::PadRemoved:
        return "pad plug out";
    }
    return "";
}

std::string ReplayRecorder::SecretStandIn(std::string_view typed) {
    return std::string(canvas::CodepointCount(typed), 'x');
}

void ReplayRecorder::flushIdle() {
    if (framesPending_ > 0) std::fprintf(file_, "frames %ld\n", framesPending_);
    framesPending_ = 0;
}

void ReplayRecorder::Frame(const std::vector<InputEvent>& events) {
    if (!file_) return;
    if (events.empty()) {
        ++framesPending_;
        return;
    }
    flushIdle();
    // Typed text goes to the field focused as the frame begins (the frame that focuses a field
    // gives it none), so that field says whether the text is a secret.
    const UiInputField* field = UiInputField::Focused();
    const bool secret = field && field->contentType == InputContentType::Password;
    for (const auto& event : events) {
        if (secret && event.type == InputEvent::Type::Text) {
            InputEvent standIn = event;
            standIn.text = SecretStandIn(event.text);
            std::fprintf(file_, "%s\n", EventLine(standIn).c_str());
        } else {
            std::fprintf(file_, "%s\n", EventLine(event).c_str());
        }
    }
    framesPending_ = 1;
    // Flushed per input so a crash keeps the session up to its last input.
    std::fflush(file_);
}

void ReplayRecorder::Command(const std::string& line) {
    if (!file_) return;
    // It runs before the next frame: after every frame so far.
    flushIdle();
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

std::string ReplayRecorder::AnswerLine(std::uint64_t number, long status, const std::string& error,
                                       const std::string& body) {
    Json answer = Json::Object();
    answer.Set("status", Json(static_cast<std::int64_t>(status)));
    answer.Set("error", Json(error));
    answer.Set("body", Json(withoutTokens(body)));
    return "answer " + std::to_string(number) + " " + answer.Dump();
}

void ReplayRecorder::Answer(const HttpRequest& request) {
    if (!file_) return;
    // The frame that is running counts among the pending ones (Frame came first): the frames
    // before it go first, then the answer, which the replay hands over before that frame.
    if (framesPending_ > 1) std::fprintf(file_, "frames %ld\n", framesPending_ - 1);
    framesPending_ = 1;
    std::fprintf(file_, "%s\n",
                 AnswerLine(request.Number(), request.Status(), request.Error(), request.Body()).c_str());
    std::fflush(file_);
}

void ReplayRecorder::Close() {
    if (!file_) return;
    flushIdle();
    std::fprintf(file_, "quit\n");
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace engine
