/*
 * Plays a text script against the running game, one frame at a time. LoadText turns the text into
 * numbered lines; each NextFrame call then first serves whatever is still pending (a release, a
 * hold, an awaited log line, a frame count, a wait) and after that runs lines until a command lets
 * a frame pass, fails or ends the run. A command is looked up in the Commands() table and its
 * handler returns true to let the frame run, or false to go on with the next line in the same
 * frame. The header functions read option and preset lines from the file on their own, apart from
 * the loaded lines.
 */
#include "engine/ScriptRunner.h"

#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ReplayRecorder.h"
#include "engine/RunnerHooks.h"
#include "engine/ScriptStore.h"
#include "engine/ScriptText.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::vector<std::string> words(const std::string& text) {
    return ScriptWords(text);
}

std::string restAfter(const std::string& text, int count) {
    return ScriptRestAfter(text, count);
}

// A number as a short text: at most three decimals, no trailing zeros.
std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    // The decimal point ends this loop, so zeros of the whole part stay: 100.000 becomes "100."
    // and then "100", while 1.500 becomes "1.5".
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    // A tiny negative value such as -0.0001 prints as "-0.000" and is trimmed to "-0"; it is
    // reported as plain "0".
    return out == "-0" ? "0" : out;
}

// "OBJECT name: at (x, y, z) scale (x, y) sprite path [tiled w x h] color (r, g, b, a)".
std::string describeObject(const GameObject& object) {
    // World values are used, so the report includes what the object's parents do to its place and
    // size.
    const Vec3 p = object.transform().position();
    const Vec3 scale = object.transform().lossyScale();
    std::string out = "OBJECT " + object.name() + ": at (" + shortNumber(p.x) + ", " + shortNumber(p.y) +
                      ", " + shortNumber(p.z) + ") scale (" + shortNumber(scale.x) + ", " +
                      shortNumber(scale.y) + ")";
    if (const auto* renderer = object.GetComponent<SpriteRenderer>()) {
        out += " sprite " + (renderer->sprite ? renderer->sprite->name : std::string("none"));
        if (renderer->drawMode == SpriteDrawMode::Tiled)
            out += " tiled " + shortNumber(renderer->size.x) + " x " + shortNumber(renderer->size.y);
        const Color c = renderer->color;
        out += " color (" + shortNumber(c.r) + ", " + shortNumber(c.g) + ", " + shortNumber(c.b) + ", " +
               shortNumber(c.a) + ")";
    }
    return out;
}

// Finite numbers only: "nan" and "inf" read as no number at all.
bool toNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole word must be consumed, so "12x" is refused although it starts with a number. On
    // such a refusal out may already hold the parsed part; callers must not use it.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

void print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so that a program reading the output through a pipe sees each answer
    // as soon as it is given.
    std::fflush(stdout);
}

// Keeps a multi-line label on one output line: a line feed becomes a backslash and an n, and
// carriage returns are dropped.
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

// Collects the words of the leading option lines as if they were command line arguments. Reading
// ends at the first line that is neither blank, a comment nor an option, so an option placed after
// a preset is not seen. A file that cannot be opened gives an empty list and no error; Load
// reports that case.
std::vector<std::string> ScriptRunner::ReadOptions(const std::string& path, std::string& error) {
    std::vector<std::string> args;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "option") break; // options come first
        auto quoted = OptionWords(line);
        if (!quoted) {
            // One bad line discards the options gathered so far, and the caller learns of it
            // through error.
            error = path + " line " + std::to_string(number) + ": a quoted option value does not end";
            return {};
        }
        // The first word is "option" itself and is left out.
        args.insert(args.end(), quoted->begin() + 1, quoted->end());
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
        if (w[0] != "option" && w[0] != "preset" && w[0] != "fresh-store") break;
        // The visitor returns false to end the walk early.
        if (!visit(line, w)) break;
    }
}
} // namespace

bool ScriptRunner::HasPresets(const std::string& path) {
    bool found = false;
    forEachHeaderLine(path, [&](const std::string&, const std::vector<std::string>& w) {
        // A fresh-store line counts as well, although ApplyPresets itself passes over it.
        found = found || w[0] == "preset" || w[0] == "fresh-store";
        return !found;
    });
    return found;
}

// Writes each preset of the header into the Store in file order, so a later line for the same key
// is written last. It stops at the first bad line, and the presets before that line stay written.
bool ScriptRunner::ApplyPresets(const std::string& path, std::string& error) {
    bool ok = true;
    forEachHeaderLine(path, [&](const std::string& line, const std::vector<std::string>& w) {
        if (w[0] != "preset") return true;
        // The value is everything after the key, parsed as JSON, so a string has to be quoted in
        // the script.
        Json value = w.size() >= 3 ? Json::Parse(restAfter(line, 2)) : Json();
        if (value.IsString()) {
            Store::SetString(w[1], value.AsString());
        } else if (value.IsNumber()) {
            std::string text = restAfter(line, 2);
            // The spelling picks the stored type: 5 is stored as a long, while 5.0 and 5e3 are
            // stored as floats.
            if (text.find_first_of(".eE") == std::string::npos)
                Store::SetLong(w[1], value.AsLong());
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
    // The listener holds a pointer to this runner and must not outlive it.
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

// Appends to the lines already loaded, so a second call extends the script. Blank and comment
// lines are dropped but still counted, which keeps the numbers in failure messages equal to those
// of the text. Command names are not checked here: an unknown one fails when its turn comes.
void ScriptRunner::LoadText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment starts a line or follows a blank; in the text of a text command a '#' is text.
        const auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        const Command* command = findCommand(w[0]);
        // With "click a#b # note" the first '#' follows a letter and stays, and the line is cut at
        // the second. Looking at the character before the '#' is within bounds, because a line
        // that starts with '#' was skipped above.
        if (!(command && command->textLast))
            for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
                if (kScriptBlanks.find(line[hash - 1]) != std::string_view::npos) {
                    line.resize(hash);
                    break;
                }
        if (IsBlankLine(line)) continue;
        lines_.push_back({number, line});
    }
    watchLog();
}

void ScriptRunner::watchLog() {
    // Repeated loads share one listener; a second one would record every log line twice.
    if (listener_) return;
    listener_ = AddLogListener([this](const std::string& line) { newLines_.push_back(line); });
}

// Passes a command line to the callback, if one is set. Handlers call it after their work
// succeeded, so a command that failed is not reported.
void ScriptRunner::notify(const std::string& line) {
    if (onStateCommand_ && !line.empty()) onStateCommand_(line);
}

// Only records the failure. The handler still has to return, and NextFrame sees failed_ and ends
// the run whatever the handler returned.
void ScriptRunner::fail(const Line& line, const std::string& message) {
    failed_ = true;
    failure_ = "script line " + std::to_string(line.number) + " (" + line.text + "): " + message;
}

// Returns true when a frame should run with the given events, and false once the script has ended
// or failed. The pending states are checked in a fixed order before a new line is read, so a
// command that waits holds back all lines after it.
bool ScriptRunner::NextFrame(std::vector<InputEvent>& events) {
    // The release of a press or click gets a frame of its own, so that a following press or
    // click never shares a frame with it.
    bool releaseFrame = !nextFrameEvents_.empty();
    events = std::move(nextFrameEvents_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; leftovers would
    // repeat the release in the next frame.
    nextFrameEvents_.clear();
    if (failed_ || done_) return false;
    if (releaseFrame) return true;
    if (holding_) {
        // Holding runs on game time, so a stopped game clock keeps the button down. The small
        // margin keeps a rounding error from adding a frame.
        if (Time::time() + 1e-9 < holdUntil_) return true;
        holding_ = false;
        // The release gets a frame of its own here too, since the call returns before another line
        // is read.
        events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseUp, holdAt_));
        return true;
    }
    if (expecting_) {
        // The new lines are searched before the deadline is looked at, so a match logged in the
        // very last frame still counts.
        for (const auto& line : newLines_)
            if (expectRegex_.Search(line)) {
                expecting_ = false;
                break;
            }
        // Lines that were searched are dropped, matching or not, so the next expect-log needs
        // lines logged after this point.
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
    // A negative value means that no wait is running.
    if (waitUntil_ >= 0) {
        if (Time::unscaledTime() + 1e-9 < waitUntil_) return true;
        waitUntil_ = -1;
    }
    // Commands that return false pile their events into the same frame, which is how a script
    // presses two keys at once. The index moves on before the command runs, so no line runs twice.
    while (next_ < lines_.size()) {
        const Line& line = lines_[next_++];
        bool letsFramePass = runCommand(line, events);
        if (failed_ || done_) return false;
        if (letsFramePass) return true;
    }
    done_ = true;
    return false;
}

// One command line being run: its words, the events of the coming frame, and the checks of its
// arguments (each fails the run with a message on a missing or non-numeric argument).
struct ScriptRunner::Call {
    ScriptRunner& runner;
    const Line& line;
    const std::vector<std::string>& words;
    std::vector<InputEvent>& events;

    // The count leaves out the command word itself. Call this before number or any direct use of
    // words, as those index without a check of their own.
    bool needs(size_t count) {
        if (words.size() >= count + 1) return true;
        runner.fail(line, words[0] + " needs " + std::to_string(count) + " argument(s)");
        return false;
    }
    bool number(size_t index, double& out) {
        if (toNumber(words[index], out)) return true;
        runner.fail(line, "\"" + words[index] + "\" is not a number");
        return false;
    }
};

const ScriptRunner::Command* ScriptRunner::findCommand(std::string_view name) {
    for (const Command& command : Commands())
        if (command.name == name && command.run) return &command;
    return nullptr;
}

// Runs one command; true when it lets the next frame run.
bool ScriptRunner::runCommand(const Line& line, std::vector<InputEvent>& events) {
    auto w = words(line.text);
    // expect-log looks at what was logged since the command before it began, so a line logged
    // in the frames of a click or a press still counts.
    if (w[0] != "expect-log") newLines_.clear();
    const Command* command = findCommand(w[0]);
    if (!command) {
        fail(line, "unknown command \"" + w[0] + "\"");
        return false;
    }
    Call call{*this, line, w, events};
    // Handlers are member functions, so the table stores member pointers that are called on this
    // runner.
    return (this->*command->run)(call);
}

bool ScriptRunner::runFrames(Call& call) {
    const Line& line = call.line;
    double n = 0;
    if (!call.needs(1) || !call.number(1, n)) return false;
    if (n < 0 || n > kMaxFrames) {
        fail(line, "frames needs a count from 0 to " + std::to_string(static_cast<long>(kMaxFrames)));
        return false;
    }
    // A count below 1 lets no frame pass, and the next line runs at once.
    if (n < 1) return false;
    // The frame this command returns into is the first one, so "frames 3" leaves 2 for NextFrame
    // to count down. A fraction is cut off: 2.7 gives two frames.
    framesLeft_ = static_cast<long>(n) - 1;
    return true;
}

bool ScriptRunner::runWait(Call& call) {
    const Line& line = call.line;
    double seconds = 0;
    if (!call.needs(1) || !call.number(1, seconds)) return false;
    if (seconds < 0 || seconds > kMaxSeconds) {
        fail(line, "wait needs seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)));
        return false;
    }
    // Real time, unlike hold, so the wait also ends while the game clock is stopped. Even "wait 0"
    // lets one frame pass.
    waitUntil_ = Time::unscaledTime() + seconds;
    return true;
}

bool ScriptRunner::runKey(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    std::vector<InputEvent>& events = call.events;
    const std::string& command = call.words[0];
    // Serves two commands: "press NAME" has the key name as its first argument, while "key down
    // NAME" has the action there and the name second.
    bool press = command == "press";
    if (!call.needs(press ? 1 : 2)) return false;
    const std::string& name = press ? w[1] : w[2];
    Key key = KeyFromName(name);
    if (key == Key::None) {
        fail(line, "unknown key name \"" + name + "\"");
        return false;
    }
    if (press || w[1] == "down") {
        events.push_back(InputEvent::OfKey(InputEvent::Type::KeyDown, key));
        if (press) {
            // The key goes down in this frame and up in the next, so the game gets a frame in
            // which it is held.
            nextFrameEvents_.push_back(InputEvent::OfKey(InputEvent::Type::KeyUp, key));
            return true;
        }
    } else if (w[1] == "up") {
        events.push_back(InputEvent::OfKey(InputEvent::Type::KeyUp, key));
    } else if (w[1] == "repeat") {
        events.push_back(InputEvent::OfKey(InputEvent::Type::KeyRepeat, key));
    } else {
        fail(line, "key needs down, up or repeat");
    }
    return false;
}

bool ScriptRunner::runPad(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    std::vector<InputEvent>& events = call.events;
    // A gamepad as input data: buttons, axes, and plugging one in or out (pad 0).
    if (!call.needs(2)) return false;
    using T = InputEvent::Type;
    // The meaning of the next word depends on the action: in or out for plug, an axis name for
    // axis, otherwise a button name. That is why plug and axis return before the button lookup.
    const std::string& action = w[1];
    if (action == "plug") {
        if (w[2] != "in" && w[2] != "out") {
            fail(line, "pad plug needs in or out");
            return false;
        }
        events.push_back(InputEvent::OfPadPlug(w[2] == "in" ? T::PadAdded : T::PadRemoved, 0));
        return false;
    }
    if (action == "axis") {
        double value = 0;
        // An axis takes a third argument, which the check for two above did not cover.
        if (!call.needs(3) || !call.number(3, value)) return false;
        PadAxis axis = PadAxisFromName(w[2]);
        if (axis == PadAxis::None) {
            fail(line, "unknown pad axis \"" + w[2] + "\"");
            return false;
        }
        if (value < -1 || value > 1) {
            fail(line, "a pad axis runs from -1 to 1");
            return false;
        }
        events.push_back(InputEvent::OfPadAxis(axis, static_cast<float>(value)));
        return false;
    }
    PadButton button = PadButtonFromName(w[2]);
    if (button == PadButton::None) {
        fail(line, "unknown pad button \"" + w[2] + "\"");
        return false;
    }
    if (action == "down" || action == "press") {
        events.push_back(InputEvent::OfPadButton(T::PadDown, button));
        if (action == "press") {
            nextFrameEvents_.push_back(InputEvent::OfPadButton(T::PadUp, button));
            return true;
        }
    } else if (action == "up") {
        events.push_back(InputEvent::OfPadButton(T::PadUp, button));
    } else {
        fail(line, "pad needs down, up, press, axis or plug");
    }
    return false;
}

bool ScriptRunner::runSize(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    // The screen changes size, as a resized window or a turned phone does.
    if (!call.needs(1)) return false;
    int width = 0, height = 0;
    char extra = 0;
    // The extra character catches trailing text: "800x600" fills two fields and passes,
    // "800x600px" fills three and "800" only one, and both are refused.
    if (std::sscanf(w[1].c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width < 1 || height < 1 ||
        width > kMaxScreenSide || height > kMaxScreenSide) {
        fail(line, "size needs WxH, each from 1 to " + std::to_string(kMaxScreenSide));
        return false;
    }
    if (!Engine::options().headless) {
        fail(line, "the window's size is the player's; size changes run headless");
        return false;
    }
    Graphics::OpenOffscreen(width, height);
    notify("size " + w[1]);
    return false;
}

bool ScriptRunner::runWheel(Call& call) {
    const Line& line = call.line;
    std::vector<InputEvent>& events = call.events;
    double x = 0, y = 0;
    if (!call.needs(2) || !call.number(1, x) || !call.number(2, y)) return false;
    if (std::abs(x) > kMaxPixel || std::abs(y) > kMaxPixel) {
        fail(line, "wheel notches within " + std::to_string(static_cast<long>(kMaxPixel)));
        return false;
    }
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    // The wheel event carries its notches, not a place on the screen, in the position field.
    event.position = {static_cast<float>(x), static_cast<float>(y)};
    events.push_back(event);
    return false;
}

bool ScriptRunner::runPointer(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    std::vector<InputEvent>& events = call.events;
    const std::string& command = call.words[0];
    bool touch = command == "touch";
    if (!call.needs(touch ? 4 : 3)) return false;
    double finger = 0, x = 0, y = 0;
    // A touch has its finger number before the coordinates, so x is word 3 for touch and word 2
    // for the mouse. Without touch the finger stays 0.
    size_t at = touch ? 3 : 2;
    if ((touch && !call.number(2, finger)) || !call.number(at, x) || !call.number(at + 1, y)) return false;
    if (finger < 0 || finger > kMaxFinger || std::abs(x) > kMaxPixel || std::abs(y) > kMaxPixel) {
        fail(line, "finger from 0 to " + std::to_string(kMaxFinger) + " and pixels within " +
                       std::to_string(static_cast<long>(kMaxPixel)) + " of the corner");
        return false;
    }
    InputEvent event;
    // The range check comes first, so this conversion cannot overflow. A fraction is cut off: 1.9
    // means finger 1.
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

bool ScriptRunner::runClick(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    std::vector<InputEvent>& events = call.events;
    if (!call.needs(1)) return false;
    auto& hooks = RunnerHooks::Get();
    // An unset hook and an unknown or hidden widget both end up as no centre and fail with the
    // same message.
    std::optional<Vec2> centre = hooks.widgetCenter ? hooks.widgetCenter(w[1]) : std::nullopt;
    if (!centre) {
        fail(line, "no registered visible widget \"" + w[1] + "\"");
        return false;
    }
    // The pointer is moved to the widget before the button goes down. The place is fixed now, so
    // the release in the next frame lands on the same spot even if the widget has moved.
    events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseMove, *centre));
    events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseDown, *centre));
    nextFrameEvents_.push_back(InputEvent::OfPointer(InputEvent::Type::MouseUp, *centre));
    return true;
}

bool ScriptRunner::runHold(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    std::vector<InputEvent>& events = call.events;
    double seconds = 0;
    if (!call.needs(2) || !call.number(2, seconds)) return false;
    if (seconds < 0 || seconds > kMaxSeconds) {
        fail(line, "hold needs seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)));
        return false;
    }
    auto& hooks = RunnerHooks::Get();
    std::optional<Vec2> centre = hooks.widgetCenter ? hooks.widgetCenter(w[1]) : std::nullopt;
    if (!centre) {
        fail(line, "no registered visible widget \"" + w[1] + "\"");
        return false;
    }
    events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseMove, *centre));
    events.push_back(InputEvent::OfPointer(InputEvent::Type::MouseDown, *centre));
    // NextFrame watches these three values and sends the release at the stored place. A hold of 0
    // seconds therefore still presses in this frame and releases in a later one.
    holding_ = true;
    holdAt_ = *centre;
    holdUntil_ = Time::time() + seconds;
    return true;
}

bool ScriptRunner::runType(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    const std::string& command = call.words[0];
    if (!call.needs(1)) return false;
    // The text is the rest of the line and not a list of words, so it may contain blanks.
    std::optional<std::string> text = restAfter(line.text, 2);
    // The assignment inside the condition replaces the raw text by the unquoted one; an empty
    // result means that it was no JSON string.
    if (command == "type-json" && !(text = UnquoteText(*text))) {
        fail(line, "type-json needs KEY and a JSON string");
        return false;
    }
    auto& hooks = RunnerHooks::Get();
    if (!hooks.typeText || !hooks.typeText(w[1], *text)) {
        fail(line, "no input field \"" + w[1] + "\"");
        return false;
    }
    const bool secret = hooks.secretField && hooks.secretField(w[1]);
    notify(TextCommandLine("type", w[1], secret ? ReplayRecorder::SecretStandIn(*text) : *text));
    return false;
}

bool ScriptRunner::runLines(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    if (!call.needs(1)) return false;
    auto& hooks = RunnerHooks::Get();
    auto drawn = hooks.drawnLines ? hooks.drawnLines(w[1]) : std::nullopt;
    if (!drawn) {
        fail(line, "no registered text or button \"" + w[1] + "\"");
        return false;
    }
    std::string joined;
    for (const std::string& text : drawn->first)
        joined += (joined.empty() ? "" : "\n") + text;
    char height[32];
    // The height is rounded to whole canvas units for the report.
    std::snprintf(height, sizeof height, "%.0f", drawn->second);
    print("LINES " + w[1] + " (" + std::to_string(drawn->first.size()) + ", " + height +
          " high): " + escapeLineBreaks(joined));
    notify("lines " + w[1]);
    return false;
}

bool ScriptRunner::runText(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    if (!call.needs(1)) return false;
    auto& hooks = RunnerHooks::Get();
    std::optional<std::string> content = hooks.text ? hooks.text(w[1]) : std::nullopt;
    if (!content) {
        fail(line, "no registered text or button \"" + w[1] + "\"");
        return false;
    }
    // Line breaks are escaped, so one answer stays one line of output.
    print("TEXT " + w[1] + ": " + escapeLineBreaks(*content));
    notify("text " + w[1]);
    return false;
}

bool ScriptRunner::runBackground(Call& call) {
    // The application goes to the background, the device's clock moves on while it is away,
    // and it comes back: the game sees the pause and resume notices, then one frame runs.
    double seconds = 0;
    if (!call.needs(1) || !call.number(1, seconds)) return false;
    World::NotifyPause(true);
    DeviceClock::MoveOn(seconds);
    World::NotifyPause(false);
    // Returning true with no frames left gives exactly one frame, after which the next line runs.
    framesLeft_ = 0;
    return true;
}

bool ScriptRunner::runMenu(Call&) {
    auto& hooks = RunnerHooks::Get();
    print("MENU " + (hooks.menu ? hooks.menu() : std::string()));
    notify("menu");
    return false;
}

bool ScriptRunner::runWhere(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    if (!call.needs(1)) return false;
    auto& hooks = RunnerHooks::Get();
    std::optional<Vec2> centre = hooks.widgetCenter ? hooks.widgetCenter(w[1]) : std::nullopt;
    if (!centre) {
        fail(line, "no registered, visible widget \"" + w[1] + "\"");
        return false;
    }
    // Rounded to whole pixels, halves away from zero: 99.5 prints as 100.
    print("WHERE " + w[1] + ": " + std::to_string(static_cast<long>(std::lround(centre->x))) + " " +
          std::to_string(static_cast<long>(std::lround(centre->y))));
    notify("where " + w[1]);
    return false;
}

bool ScriptRunner::runFocus(Call&) {
    auto& hooks = RunnerHooks::Get();
    print("FOCUS " + (hooks.focusedWidget ? hooks.focusedWidget() : std::string()));
    notify("focus");
    return false;
}

bool ScriptRunner::runShowMenu(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    if (!call.needs(1)) return false;
    auto& hooks = RunnerHooks::Get();
    if (!hooks.showMenu) {
        fail(line, "no screen router");
    } else {
        hooks.showMenu(w[1]);
        notify("show-menu " + w[1]);
    }
    return false;
}

bool ScriptRunner::runObjects(Call& call) {
    const std::vector<std::string>& w = call.words;
    if (!call.needs(1)) return false;
    int count = 0;
    for (const GameObject* object : World::Objects())
        if (object && !object->IsDestroying() && object->activeInHierarchy() && object->name() == w[1]) {
            print(describeObject(*object));
            ++count;
        }
    // The total is printed even when it is 0; a missing object is an answer, not a failure.
    print("OBJECTS " + w[1] + ": " + std::to_string(count));
    notify("objects " + w[1]);
    return false;
}

bool ScriptRunner::runPause(Call& call) {
    const Line& line = call.line;
    const std::vector<std::string>& w = call.words;
    const std::string& command = call.words[0];
    if (!call.needs(1)) return false;
    // The word is read as a yes or no before it is checked; anything unknown is turned down below,
    // before a notice is sent.
    const bool on = command == "app-pause" ? w[1] == "on" : w[1] == "gained";
    const bool known =
        command == "app-pause" ? (w[1] == "on" || w[1] == "off") : (w[1] == "gained" || w[1] == "lost");
    if (!known) {
        fail(line, "\"" + w[1] + "\" is not " + (command == "app-pause" ? "on or off" : "gained or lost"));
        return false;
    }
    if (command == "app-pause")
        World::NotifyPause(on);
    else
        World::NotifyFocus(on);
    notify(command + " " + w[1]);
    return false;
}

bool ScriptRunner::runScreenshot(Call& call) {
    const Line& line = call.line;
    if (!call.needs(1)) return false;
    // The path is the rest of the line, so it may contain blanks.
    if (!Graphics::SaveScreenshot(restAfter(line.text, 1))) fail(line, "screenshot not saved");
    return false;
}

// Looks for a log line matching a regular expression, first among the lines already recorded and
// then, through NextFrame, frame by frame until the deadline in real time.
bool ScriptRunner::runExpectLog(Call& call) {
    const Line& line = call.line;
    if (!call.needs(1)) return false;
    std::string rest = restAfter(line.text, 1);
    double seconds = 10;
    // A trailing number is the time limit.
    auto lastSpace = rest.find_last_of(" \t");
    // "expect-log level 3 5" searches for "level 3" within 5 seconds, and "expect-log level 3"
    // searches for "level" within 3. A pattern that ends in a number therefore needs a time limit
    // after it. A single word is taken as the pattern even if it is a number.
    if (lastSpace != std::string::npos && toNumber(rest.substr(lastSpace + 1), seconds)) {
        rest = rest.substr(0, rest.find_last_not_of(" \t", lastSpace) + 1);
    } else {
        // The failed conversion may have changed the value, for example to 3 for a last word "3x",
        // so the default is set again.
        seconds = 10;
    }
    if (seconds < 0 || seconds > kMaxSeconds) {
        fail(line, "the time limit must be from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) +
                       " seconds");
        return false;
    }
    if (std::string error; !expectRegex_.Compile(rest, error)) {
        fail(line, "bad regular expression \"" + rest + "\": " + error);
        return false;
    }
    expectPattern_ = rest;
    expectDeadline_ = Time::unscaledTime() + seconds;
    // Kept because a timeout is reported in a later frame, when this line is no longer the current
    // one.
    expectLine_ = line;
    for (const auto& logged : newLines_)
        if (expectRegex_.Search(logged)) {
            // A match among the recorded lines costs no frame. All recorded lines are used up by
            // it, so a second expect-log cannot match them again.
            newLines_.clear();
            return false;
        }
    newLines_.clear();
    expecting_ = true;
    return true;
}

bool ScriptRunner::runHeaderLine(Call&) {
    // Read before the run starts (see ReadOptions and ApplyPresets).
    return false;
}

bool ScriptRunner::runInputText(Call& call) {
    const Line& line = call.line;
    std::vector<InputEvent>& events = call.events;
    const std::string& command = call.words[0];
    std::optional<std::string> text = restAfter(line.text, 1);
    if (command == "input-text-json" && !(text = UnquoteText(*text))) {
        fail(line, "input-text-json needs a JSON string");
        return false;
    }
    // The text enters as an input event, as if typed on a keyboard, and names no field; type goes
    // through the interface hook instead.
    events.push_back(InputEvent::OfText(*text));
    return false;
}

bool ScriptRunner::runAnswer(Call& call) {
    const Line& line = call.line;
    double id = 0;
    if (!call.needs(2) || !call.number(1, id)) return false;
    const Json answer = Json::Parse(restAfter(line.text, 2));
    // The request number must be whole, so 2.5 is refused, and it must lie within the range before
    // it is converted to an integer.
    if (!answer.IsObject() || id < 1 || id > kMaxFrames || id != std::floor(id)) {
        fail(line, "answer needs a request number and a JSON object");
        return false;
    }
    Http::ProvideAnswer(static_cast<std::uint64_t>(id), answer["status"].AsLong(), answer["error"].AsString(),
                        answer["body"].AsString());
    return false;
}

bool ScriptRunner::runMeasure(Call&) {
    // Changes nothing in the game: a headless run, or one without figures, goes straight on.
    if (onMeasure_) onMeasure_();
    return false;
}

bool ScriptRunner::runQuit(Call&) {
    // The run ends without a failure, and the remaining lines are not run.
    done_ = true;
    return false;
}

bool ScriptRunner::runStore(Call& call) {
    std::string error, done;
    RunStoreCommand(call.line.text, call.words, error, done);
    if (!error.empty())
        fail(call.line, error);
    else
        notify(call.words[0] == "store" ? "store" : done);
    // The store command is reported by its bare name, the others by the line RunStoreCommand gives
    // back. If that line is empty, notify sends nothing.
    return false;
}

std::string ScriptRunner::CommandsHelp() {
    std::string out;
    for (const Command& command : Commands()) {
        out += "  " + std::string(command.usage) + "\n";
        if (!command.help.empty()) {
            std::string help(command.help);
            // Backticks are markup for the Markdown table and would only disturb plain text.
            std::erase(help, '`');
            out += "      " + help + "\n";
        }
    }
    return out;
}

// Builds one table row per help text. A command without help joins the row of the command before
// it, so a group shares one description, and a row is written only when the next help text begins.
std::string ScriptRunner::CommandsMarkdown() {
    std::string out = "| command | effect |\n|---|---|\n";
    std::string usage, help;
    auto endRow = [&] {
        if (!usage.empty()) out += "| " + usage + " | " + help + " |\n";
        usage.clear();
    };
    for (const Command& command : Commands()) {
        if (!command.help.empty()) {
            endRow();
            help = command.help;
        }
        std::string_view forms = command.usage;
        for (size_t at = 0; at <= forms.size();) {
            size_t comma = forms.find(", ", at);
            if (comma == std::string_view::npos) comma = forms.size();
            // Each form gets its own code marks: "key down NAME, key up NAME" becomes two marked
            // pieces with a comma between them.
            usage += (usage.empty() ? "`" : ", `") + std::string(forms.substr(at, comma - at)) + "`";
            at = comma + 2;
        }
    }
    // The last group has no successor to close its row, so it is written here.
    endRow();
    return out;
}

} // namespace engine
