#include "engine/ScriptRunner.h"

#include "engine/DeviceClock.h"
#include "engine/Graphics.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/RunnerHooks.h"
#include "engine/ScriptStore.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace engine {
namespace {
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// Everything after the first `count` words, as written.
std::string restAfter(const std::string& text, int count) {
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = text.find_first_not_of(" \t", pos);
        pos = text.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = text.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : text.substr(pos);
}

bool toNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

void print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string escapeLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}
} // namespace

std::vector<std::string> ScriptRunner::ReadOptions(const std::string& path) {
    std::vector<std::string> args;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "option") break; // options come first
        args.insert(args.end(), w.begin() + 1, w.end());
    }
    return args;
}

namespace {
// The header of a script: its option and preset lines, before the first command.
template <class Visit> void forEachHeaderLine(const std::string& path, Visit visit) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "option" && w[0] != "preset") break;
        if (!visit(line, w)) break;
    }
}
} // namespace

bool ScriptRunner::HasPresets(const std::string& path) {
    bool found = false;
    forEachHeaderLine(path, [&](const std::string&, const std::vector<std::string>& w) {
        found = found || w[0] == "preset";
        return !found;
    });
    return found;
}

bool ScriptRunner::ApplyPresets(const std::string& path, std::string& error) {
    bool ok = true;
    forEachHeaderLine(path, [&](const std::string& line, const std::vector<std::string>& w) {
        if (w[0] != "preset") return true;
        Json value = w.size() >= 3 ? Json::Parse(restAfter(line, 2)) : Json();
        if (value.IsString()) {
            Store::SetString(w[1], value.AsString());
        } else if (value.IsNumber()) {
            std::string text = restAfter(line, 2);
            if (text.find_first_of(".eE") == std::string::npos)
                Store::SetInt(w[1], value.AsInt());
            else
                Store::SetFloat(w[1], value.AsFloat());
        } else {
            error = "preset needs KEY and a JSON number or string: " + line;
            ok = false;
            return false;
        }
        return true;
    });
    return ok;
}

ScriptRunner::~ScriptRunner() {
    if (listener_) RemoveLogListener(listener_);
}

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    LoadText(text.str());
    return true;
}

void ScriptRunner::LoadText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t hash = line.find('#');
        // A '#' inside a command's text argument (type, set-string, expect-log) is kept only
        // when it is not preceded by whitespace-only content; comments start a line or follow a space.
        if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t')) {
            std::string before = line.substr(0, hash);
            auto w = words(before);
            bool textCommand = !w.empty() && (w[0] == "type" || w[0] == "set-string" || w[0] == "expect-log");
            if (!textCommand || hash == 0) line = before;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        lines_.push_back({number, line});
    }
    watchLog();
}

void ScriptRunner::watchLog() {
    if (listener_) return;
    listener_ = AddLogListener([this](const std::string& line) { newLines_.push_back(line); });
}

void ScriptRunner::fail(const Line& line, const std::string& message) {
    failed_ = true;
    failure_ = "script line " + std::to_string(line.number) + " (" + line.text + "): " + message;
}

bool ScriptRunner::NextFrame(std::vector<InputEvent>& events) {
    // The release of a press or click gets a frame of its own, so that a following press or
    // click never shares a frame with it.
    bool releaseFrame = !nextFrameEvents_.empty();
    events = std::move(nextFrameEvents_);
    nextFrameEvents_.clear();
    if (failed_ || done_) return false;
    if (releaseFrame) return true;
    if (expecting_) {
        for (const auto& line : newLines_)
            if (std::regex_search(line, expectRegex_)) {
                expecting_ = false;
                break;
            }
        newLines_.clear();
        if (expecting_) {
            if (Time::unscaledTime() >= expectDeadline_) {
                fail(expectLine_, "no log line matched \"" + expectPattern_ + "\" in time");
                return false;
            }
            return true;
        }
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return true;
    }
    if (waitUntil_ >= 0) {
        if (Time::unscaledTime() + 1e-9 < waitUntil_) return true;
        waitUntil_ = -1;
    }
    while (next_ < lines_.size()) {
        const Line& line = lines_[next_++];
        bool letsFramePass = runCommand(line, events);
        if (failed_ || done_) return false;
        if (letsFramePass) return true;
    }
    done_ = true;
    return false;
}

// Runs one command; true when it lets the next frame run.
bool ScriptRunner::runCommand(const Line& line, std::vector<InputEvent>& events) {
    auto w = words(line.text);
    const std::string& command = w[0];
    // expect-log looks at what was logged since the command before it began, so a line logged
    // in the frames of a click or a press still counts.
    if (command != "expect-log") newLines_.clear();
    auto needs = [&](size_t count) {
        if (w.size() >= count + 1) return true;
        fail(line, command + " needs " + std::to_string(count) + " argument(s)");
        return false;
    };
    auto number = [&](size_t index, double& out) {
        if (toNumber(w[index], out)) return true;
        fail(line, "\"" + w[index] + "\" is not a number");
        return false;
    };

    if (command == "frames") {
        double n = 0;
        if (!needs(1) || !number(1, n)) return false;
        if (n < 1) return false;
        framesLeft_ = static_cast<long>(n) - 1;
        return true;
    }
    if (command == "wait") {
        double seconds = 0;
        if (!needs(1) || !number(1, seconds)) return false;
        waitUntil_ = Time::unscaledTime() + seconds;
        return true;
    }
    if (command == "key" || command == "press") {
        bool press = command == "press";
        if (!needs(press ? 1 : 2)) return false;
        const std::string& name = press ? w[1] : w[2];
        Key key = KeyFromName(name);
        if (key == Key::None) {
            fail(line, "unknown key name \"" + name + "\"");
            return false;
        }
        if (press || w[1] == "down") {
            events.push_back(InputEvent::OfKey(InputEvent::Type::KeyDown, key));
            if (press) {
                nextFrameEvents_.push_back(InputEvent::OfKey(InputEvent::Type::KeyUp, key));
                return true;
            }
        } else if (w[1] == "up") {
            events.push_back(InputEvent::OfKey(InputEvent::Type::KeyUp, key));
        } else {
            fail(line, "key needs down or up");
        }
        return false;
    }
    if (command == "mouse" || command == "touch") {
        bool touch = command == "touch";
        if (!needs(touch ? 4 : 3)) return false;
        double finger = 0, x = 0, y = 0;
        size_t at = touch ? 3 : 2;
        if ((touch && !number(2, finger)) || !number(at, x) || !number(at + 1, y)) return false;
        InputEvent event;
        event.finger = static_cast<int>(finger);
        event.position = {static_cast<float>(x), static_cast<float>(y)};
        const std::string& action = w[1];
        using T = InputEvent::Type;
        if (action == "down")
            event.type = touch ? T::TouchDown : T::MouseDown;
        else if (action == "move")
            event.type = touch ? T::TouchMove : T::MouseMove;
        else if (action == "up")
            event.type = touch ? T::TouchUp : T::MouseUp;
        else {
            fail(line, command + " needs down, move or up");
            return false;
        }
        events.push_back(event);
        return false;
    }
    if (command == "click") {
        if (!needs(1)) return false;
        auto& hooks = RunnerHooks::Get();
        std::optional<Vec2> centre = hooks.widgetCenter ? hooks.widgetCenter(w[1]) : std::nullopt;
        if (!centre) {
            fail(line, "no registered visible widget \"" + w[1] + "\"");
            return false;
        }
        events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseMove, *centre));
        events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseDown, *centre));
        nextFrameEvents_.push_back(InputEvent::OfPointer(InputEvent::Type::MouseUp, *centre));
        return true;
    }
    if (command == "type") {
        if (!needs(1)) return false;
        auto& hooks = RunnerHooks::Get();
        if (!hooks.typeText || !hooks.typeText(w[1], restAfter(line.text, 2)))
            fail(line, "no input field \"" + w[1] + "\"");
        return false;
    }
    if (command == "text") {
        if (!needs(1)) return false;
        auto& hooks = RunnerHooks::Get();
        std::optional<std::string> content = hooks.text ? hooks.text(w[1]) : std::nullopt;
        if (!content) {
            fail(line, "no registered text or button \"" + w[1] + "\"");
            return false;
        }
        print("TEXT " + w[1] + ": " + escapeLineBreaks(*content));
        return false;
    }
    if (command == "background") {
        // The application goes to the background, the device's clock moves on while it is away,
        // and it comes back: the game sees the pause and resume notices, then one frame runs.
        double seconds = 0;
        if (!needs(1) || !number(1, seconds)) return false;
        World::NotifyPause(true);
        DeviceClock::MoveOn(seconds);
        World::NotifyPause(false);
        framesLeft_ = 0;
        return true;
    }
    if (command == "menu") {
        auto& hooks = RunnerHooks::Get();
        print("MENU " + (hooks.menu ? hooks.menu() : std::string()));
        return false;
    }
    if (command == "screenshot") {
        if (!needs(1)) return false;
        if (!Graphics::SaveScreenshot(restAfter(line.text, 1))) fail(line, "screenshot not saved");
        return false;
    }
    if (command == "expect-log") {
        if (!needs(1)) return false;
        std::string rest = restAfter(line.text, 1);
        double seconds = 10;
        // A trailing number is the time limit.
        auto lastSpace = rest.find_last_of(" \t");
        if (lastSpace != std::string::npos && toNumber(rest.substr(lastSpace + 1), seconds)) {
            rest = rest.substr(0, rest.find_last_not_of(" \t", lastSpace) + 1);
        } else {
            seconds = 10;
        }
        try {
            std::regex check(rest);
        } catch (const std::regex_error&) {
            fail(line, "bad regular expression \"" + rest + "\"");
            return false;
        }
        expectPattern_ = rest;
        expectDeadline_ = Time::unscaledTime() + seconds;
        expectLine_ = line;
        expectRegex_ = std::regex(rest);
        for (const auto& logged : newLines_)
            if (std::regex_search(logged, expectRegex_)) {
                newLines_.clear();
                return false;
            }
        newLines_.clear();
        expecting_ = true;
        return true;
    }
    // Read before the run starts (see ReadOptions and ApplyPresets).
    if (command == "option" || command == "preset") return false;
    if (command == "input-text") {
        events.push_back(InputEvent::OfText(restAfter(line.text, 1)));
        return false;
    }
    if (command == "quit") {
        done_ = true;
        return false;
    }
    if (std::string error; RunStoreCommand(line.text, w, error)) {
        if (!error.empty()) fail(line, error);
        return false;
    }
    fail(line, "unknown command \"" + command + "\"");
    return false;
}

} // namespace engine
