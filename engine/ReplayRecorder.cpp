#include "engine/ReplayRecorder.h"

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Store.h"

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
} // namespace

bool ReplayRecorder::Open(const std::string& path, const Options& options) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fprintf(file_, "# Elemora session recording: replay with elemora --headless --script %s\n",
                 path.c_str());
    std::fprintf(file_, "option --seed %u\n", Random::seed());
    std::fprintf(file_, "option --size %dx%d\n", Device::ScreenWidth(), Device::ScreenHeight());
    std::fprintf(file_, "option --platform %s\n", Device::Platform().c_str());
    if (!options.deviceModel.empty())
        std::fprintf(file_, "option --device-model %s\n", options.deviceModel.c_str());
    std::fprintf(file_, "option --frame-time %.17g\n", options.frameTime);
    if (options.offline) std::fprintf(file_, "option --offline\n");
    // The local store as the session found it, so the replay starts from the same settings
    // (tutorial done, difficulty, bindings). Session secrets stay out: a bug report must not
    // carry the player's login, and a replay must not sign in as them.
    Json stored = Json::Parse(Store::DumpJson());
    for (const auto& member : stored) {
        if (member.name == "token" || member.name == "guest_token") continue;
        std::fprintf(file_, "preset %.*s %s\n", static_cast<int>(member.name.size()), member.name.data(),
                     member.value.Dump().c_str());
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
        return "input-text " + e.text;
    }
    return "";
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
    for (const auto& event : events)
        std::fprintf(file_, "%s\n", EventLine(event).c_str());
    framesPending_ = 1;
    // Flushed per input so a crash keeps the session up to its last input.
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
