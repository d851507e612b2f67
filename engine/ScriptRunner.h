#pragma once
#include "engine/Input.h"
#include "engine/LogPattern.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays a script in the headless runner, one command a line ('#' starts a comment). Before each
// frame it runs commands until one that lets frames pass, and hands over that frame's events.
class ScriptRunner {
public:
    // Reads the script; false with `error` set when the file cannot be read.
    bool Load(const std::string& path, std::string& error);
    void LoadText(const std::string& text);
    // The `option` lines at the top of a script (a recording's seed, size, platform, ...), as
    // command-line words that the options on the real command line override.
    // `error` is set when an option line cannot be read.
    static std::vector<std::string> ReadOptions(const std::string& path, std::string& error);
    // The `preset KEY VALUE` lines that follow them (a recording's store, VALUE as JSON): put
    // into the store before the game starts. False when a preset line is malformed.
    static bool ApplyPresets(const std::string& path, std::string& error);
    static bool HasPresets(const std::string& path);
    ~ScriptRunner();

    // Beyond these a script is broken: it would never end.
    static constexpr double kMaxFrames = 100'000'000;
    static constexpr double kMaxSeconds = 1'000'000;
    static constexpr int kMaxFinger = 20;
    static constexpr double kMaxPixel = 1'000'000;
    static constexpr int kMaxScreenSide = 8192; // pixels, for size changes

    // Called with the line of each command that changed the game's state directly (store writes,
    // typed text) or printed it (store, menu, text), as a recording writes it, so that a recorded
    // scripted run replays to the same output.
    void SetStateCommandListener(std::function<void(const std::string& line)> listener) {
        onStateCommand_ = std::move(listener);
    }

    // Called at a `measure` line: a windowed run with --frame-stats counts its figures from there.
    void SetMeasureListener(std::function<void()> listener) { onMeasure_ = std::move(listener); }

    // Fills the events of the next frame. False when the run is over (see failed()).
    bool NextFrame(std::vector<InputEvent>& events);
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

private:
    struct Call;

public:
    // A script command: its first word, its forms as a player writes them, what it does, and the
    // step that runs it (true when it lets the next frame run).
    struct Command {
        std::string_view name;
        std::string_view usage;
        std::string_view help;
        bool (ScriptRunner::*run)(Call& call) = nullptr;
        // The last argument is text: a '#' in it after a blank is part of the text.
        bool textLast = false;
    };
    static std::span<const Command> Commands();
    // The table of commands as --help prints it, and as the README's Markdown table.
    static std::string CommandsHelp();
    static std::string CommandsMarkdown();

private:
    struct Line {
        int number;
        std::string text;
    };
    static const Command* findCommand(std::string_view name);
    bool runCommand(const Line& line, std::vector<InputEvent>& events);
    bool runFrames(Call& call);
    bool runWait(Call& call);
    bool runKey(Call& call);
    bool runPad(Call& call);
    bool runSize(Call& call);
    bool runWheel(Call& call);
    bool runPointer(Call& call);
    bool runClick(Call& call);
    bool runHold(Call& call);
    bool runType(Call& call);
    bool runText(Call& call);
    bool runLines(Call& call);
    bool runBackground(Call& call);
    bool runMenu(Call& call);
    bool runWhere(Call& call);
    bool runFocus(Call& call);
    bool runShowMenu(Call& call);
    bool runObjects(Call& call);
    bool runPause(Call& call);
    bool runScreenshot(Call& call);
    bool runExpectLog(Call& call);
    bool runHeaderLine(Call& call);
    bool runInputText(Call& call);
    bool runAnswer(Call& call);
    bool runMeasure(Call& call);
    bool runQuit(Call& call);
    bool runStore(Call& call);
    void fail(const Line& line, const std::string& message);
    void watchLog();
    void notify(const std::string& line);

    std::vector<Line> lines_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    double waitUntil_ = -1;
    // A held pointer (hold KEY SECONDS): where, and the game time it lets go.
    bool holding_ = false;
    Vec2 holdAt_{};
    double holdUntil_ = 0;
    std::vector<InputEvent> nextFrameEvents_;
    // expect-log
    bool expecting_ = false;
    std::string expectPattern_;
    LogPattern expectRegex_;
    double expectDeadline_ = 0;
    Line expectLine_{0, ""};
    std::vector<std::string> newLines_;
    int listener_ = 0;
    bool failed_ = false, done_ = false;
    std::string failure_;
    std::function<void(const std::string&)> onStateCommand_;
    std::function<void()> onMeasure_;
};

} // namespace engine
