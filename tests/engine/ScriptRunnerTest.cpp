/*
 * Feeds short scripts to ScriptRunner and checks the frames it asks for, the input events it hands
 * out and the failures it reports. LoadText takes the script, then each NextFrame call fills the
 * event list for one frame and returns false once the run is over; the caller moves the clock
 * between calls. Several tests also take what the runner or the recorder writes out and read it
 * back, since a recording must replay as the same input. Hooks, store, clock and HTTP layer are
 * global, so tests that replace a hook keep the old one and put it back.
 */
#include "engine/ScriptRunner.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/ReplayRecorder.h"
#include "engine/RunnerHooks.h"
#include "engine/ScriptText.h"
#include "engine/Store.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Played {
    int frames = 0;
    bool failed = false;
    std::string failure;
};

// Plays a script on the bare engine, at most `limit` frames.
Played play(const std::string& script, int limit = 1000) {
    engine::Time::Reset();
    engine::ScriptRunner runner;
    runner.LoadText(script);
    std::vector<engine::InputEvent> events;
    Played run;
    while (run.frames < limit && runner.NextFrame(events)) {
        // Timed commands need a moving clock; at this step one second of script time is 60 frames.
        engine::Time::BeginFrame(1.0 / 60.0);
        ++run.frames;
    }
    run.failed = runner.failed();
    run.failure = runner.failure();
    return run;
}

TEST(ScriptRunner, LinesOfOtherBlanksAreEmptyLines) {
    for (const char* blank : {"\v", "\f", "\r\r", " \r ", "\t\v\f", "\v# comment"}) {
        const Played run = play(std::string("frames 2\n") + blank + "\nframes 1\n");
        EXPECT_FALSE(run.failed) << run.failure;
        // Two frames and one more: the blank line between them costs no frame and is not taken for
        // an unknown command.
        EXPECT_EQ(run.frames, 3);
    }
    // Other blanks separate words like spaces do.
    const Played run = play("frames\v2\nframes\f1\r\n");
    EXPECT_FALSE(run.failed) << run.failure;
    EXPECT_EQ(run.frames, 3);
}

TEST(ScriptRunner, CountsThatWouldNeverEndFailTheScript) {
    for (const char* line :
         {"frames nan", "frames inf", "frames -inf", "frames 1e300", "frames -3", "wait nan", "wait inf",
          "wait 1e300", "wait -1", "expect-log never 1e300", "touch down nan 1 2", "touch down 1e300 1 2",
          "mouse move 1 -1e300", "answer 1e300 {}", "answer 2.5 {}", "mouse down 1 inf"}) {
        const Played run = play(std::string(line) + "\n", 100);
        // Had the runner accepted an endless count, play would have stopped at its limit with no
        // failure set.
        EXPECT_TRUE(run.failed) << line;
        EXPECT_LT(run.frames, 100) << line;
        EXPECT_NE(run.failure.find("script line 1"), std::string::npos) << run.failure;
    }
    // Not a number, so part of the expression: the default limit of 10 seconds ends the wait.
    for (const char* line : {"expect-log never nan", "expect-log never inf"}) {
        const Played run = play(std::string(line) + "\n", 2000);
        EXPECT_TRUE(run.failed) << line;
        // Ten seconds are 600 frames, and one more is allowed for the frame in which the time is
        // found to be up.
        EXPECT_LE(run.frames, 601) << line;
    }
    // Zero and fractions are valid counts, so the checks above must not refuse them.
    EXPECT_FALSE(play("frames 0\nframes 2.5\n").failed);
}

TEST(ScriptRunner, ExpectLogMatchesWithoutBacktracking) {
    engine::Log("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    // A backtracking matcher would try the ways to split the run of a's between the two stars,
    // which grow exponentially with its length. The 0.1 s is about 6 frames, so the time limit
    // ends the script well before frame 100.
    const Played slow = play("expect-log (a*)*b 0.1\n", 100);
    EXPECT_TRUE(slow.failed);
    EXPECT_NE(slow.failure.find("no log line matched"), std::string::npos) << slow.failure;
    // A back reference cannot be matched without backtracking, so the pattern is refused when it
    // is read.
    const Played refused = play("expect-log (\\w)\\1\n", 100);
    EXPECT_TRUE(refused.failed);
    EXPECT_NE(refused.failure.find("bad regular expression"), std::string::npos) << refused.failure;
    // No time is given, so the default ten seconds would outlast the 100 frames: this failure
    // comes from the long pattern, not from a wait running out.
    const Played longOne = play("expect-log " + std::string(5000, 'a') + "\n", 100);
    EXPECT_TRUE(longOne.failed);
}

TEST(ScriptRunner, QuotedOptionValuesKeepTheirBlanks) {
    auto words =
        engine::OptionWords(R"(option --device-model "Pixel 7" --platform ANDROID --x "a \"b\" #c")");
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::string>{"option", "--device-model", "Pixel 7", "--platform",
                                                "ANDROID", "--x", "a \"b\" #c"}));
    // A quote left open gives no word list at all, rather than a guess at where the value ends.
    EXPECT_FALSE(engine::OptionWords(R"(option --device-model "Pixel 7)"));
    for (const char* value : {"Pixel 7", "ANDROID", "", "#1", "\"quoted\"", "tab\there"}) {
        auto back = engine::OptionWords("option --device-model " + engine::OptionValue(value));
        ASSERT_TRUE(back) << value;
        // Exactly three words: an empty value still counts as one, and a blank or # inside a value
        // neither splits nor ends it.
        ASSERT_EQ(back->size(), 3u) << value;
        EXPECT_EQ((*back)[2], value);
    }
}

// What the game sees of typed text and store writes, and what a recording of them reads back as.
TEST(ScriptRunner, TextCommandsRecordedReadBackExactly) {
    engine::Store::OpenMemory();
    std::vector<std::string> typed;
    auto& hooks = engine::RunnerHooks::Get();
    auto savedType = hooks.typeText;
    // The script's text arrives here as the game would get it, after any quoting is undone.
    // Returning true tells the runner that the field took the text.
    hooks.typeText = [&](const std::string&, const std::string& text) {
        typed.push_back(text);
        return true;
    };
    const std::string texts[] = {"  leading spaces", "name #7", "trailing ", "\ttab", "plain",
                                 "a\"quote\\",       ""};
    std::string script;
    for (const auto& text : texts) {
        // TextCommandLine picks the form by the text: the plain one where the text survives it, as
        // for "name #7", and the -json one where blanks at the edge would be lost, as for the
        // leading spaces.
        script += engine::TextCommandLine("type", "nameField", text) + "\n";
        script += engine::TextCommandLine("set-string", "name", text) + "\nstore\n";
    }
    std::vector<std::string> recorded;
    engine::ScriptRunner runner;
    runner.SetStateCommandListener([&](const std::string& line) { recorded.push_back(line); });
    runner.LoadText(script);
    std::vector<engine::InputEvent> events;
    std::vector<std::string> stored;
    // The script has no frames or waits in it, so the clock need not move for it to finish.
    while (runner.NextFrame(events)) {
    }
    EXPECT_FALSE(runner.failed()) << runner.failure();
    ASSERT_EQ(typed.size(), std::size(texts));
    for (std::size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(typed[i], texts[i]);
    // The last text is the empty one, so this shows that an empty string is written and replaces
    // "trailing" quotes and all before it.
    EXPECT_EQ(engine::Store::GetString("name"), "");
    // Each write was handed on as the line that repeats it.
    ASSERT_EQ(recorded.size(), 3 * std::size(texts));
    EXPECT_EQ(recorded[0], "type-json nameField \"  leading spaces\"");
    EXPECT_EQ(recorded[2], "store");
    EXPECT_EQ(recorded[3], "type nameField name #7");
    EXPECT_EQ(recorded[4], "set-string name name #7");
    hooks.typeText = savedType;

    // Typed text as an event: the recorded line gives back the same event.
    for (const auto& text : texts) {
        // No event is expected for an empty text, so there is nothing to read back.
        if (text.empty()) continue;
        engine::ScriptRunner replay;
        // The frames line gives the event a frame in which to be handed out.
        replay.LoadText(engine::ReplayRecorder::EventLine(engine::InputEvent::OfText(text)) + "\nframes 1\n");
        ASSERT_TRUE(replay.NextFrame(events));
        ASSERT_EQ(events.size(), 1u) << text;
        EXPECT_EQ(events[0].text, text);
    }
}

TEST(ScriptRunner, StoreWritesAreHandedToTheRecording) {
    engine::Store::OpenMemory();
    std::vector<std::string> recorded;
    engine::ScriptRunner runner;
    runner.SetStateCommandListener([&](const std::string& line) { recorded.push_back(line); });
    runner.LoadText(
        "set-int high_score  1250\nset-string guest_name Guest #17\ndelete doomed\nstore\nframes 1\n");
    std::vector<engine::InputEvent> events;
    while (runner.NextFrame(events)) {
    }
    // The lines are rebuilt from the parsed command: the two blanks before 1250 become one.
    // "frames 1" is absent, since it changes no stored state.
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"set-int high_score 1250", "set-string guest_name Guest #17",
                                        "delete doomed", "store"}));
}

TEST(ScriptRunner, AnswerLinesCarryNoTokenButTheSameCheckValue) {
    const std::string token = "0f3a9c0d5e7b11aa22bb33cc44dd55ee66ff77889900aabbccddeeff00112233";
    const std::string body = R"({"name":"x","token":")" + token + R"(","id":4})";
    const std::string line = engine::ReplayRecorder::AnswerLine(3, 200, "", body);
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    ASSERT_EQ(line.rfind("answer 3 ", 0), 0u) << line;
    // The stand-in has the token's length and character sum, which is all the check value reads.
    const auto at = line.find("token\\\":\\\"") + 10;
    const std::string standIn = line.substr(at, token.size());
    long sum = 0, standInSum = 0;
    for (char c : token)
        sum += c;
    for (char c : standIn)
        standInSum += c;
    EXPECT_EQ(standInSum, sum) << standIn;
    // A quote or backslash would need escaping, which would break the line or change the length.
    EXPECT_EQ(standIn.find_first_of("\"\\"), std::string::npos);
}

TEST(ScriptRunner, ReplayedAnswersCompleteTheirRequestWithoutSending) {
    engine::Http::SetReplayingAnswers(true);
    auto first = engine::Http::Post("http://127.0.0.1:9/never", {{"a", "1"}});
    auto second = engine::Http::Get("http://127.0.0.1:9/never");
    EXPECT_EQ(engine::Http::InFlight(), 0u); // nothing went out
    // The script answers the second request only, so the test can tell matching by number from
    // matching by order.
    ASSERT_EQ(first->Number() + 1, second->Number());
    std::vector<std::uint64_t> completed;
    engine::Http::SetAnswerListener([&](const engine::HttpRequest& r) { completed.push_back(r.Number()); });
    engine::ScriptRunner runner;
    runner.LoadText(
        "answer " + std::to_string(second->Number()) +
        R"( {"status":422,"error":"HTTP/1.1 422 Unprocessable Entity","body":"{\"error\":\"no\"}"})" +
        "\nframes 1\n");
    std::vector<engine::InputEvent> events;
    ASSERT_TRUE(runner.NextFrame(events));
    EXPECT_FALSE(second->IsDone()); // an answer is taken at the frame's poll
    engine::Http::Poll();
    EXPECT_FALSE(first->IsDone());
    ASSERT_TRUE(second->IsDone());
    EXPECT_EQ(second->Status(), 422);
    EXPECT_EQ(second->Error(), "HTTP/1.1 422 Unprocessable Entity");
    EXPECT_EQ(second->Body(), R"({"error":"no"})");
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{second->Number()}));
    engine::Http::Shutdown();
    // Shutdown completes a request that never got its answer, so nobody is left waiting on it.
    EXPECT_TRUE(first->IsDone());
}

} // namespace

TEST(ScriptRunner, HoldPressesTheWidgetForItsTimeThenLetsGoInAFrameOfItsOwn) {
    auto& hooks = engine::RunnerHooks::Get();
    auto saved = hooks.widgetCenter;
    // Only "pump" has a place on screen; any other key acts as a widget that is not there.
    hooks.widgetCenter = [](const std::string& key) -> std::optional<engine::Vec2> {
        if (key == "pump") return engine::Vec2{100, 50};
        return std::nullopt;
    };
    engine::Time::Reset();
    engine::ScriptRunner runner;
    runner.LoadText("hold pump 0.5\nframes 1\n");
    std::vector<engine::InputEvent> events;
    int frames = 0, downAt = -1, upAt = -1;
    // Events are read before the clock moves, so `frames` is the zero-based index of the frame
    // they belong to. The bound of 200 ends the test if the hold never does.
    while (frames < 200 && runner.NextFrame(events)) {
        for (const engine::InputEvent& event : events) {
            if (event.type == engine::InputEvent::Type::MouseDown) downAt = frames;
            if (event.type == engine::InputEvent::Type::MouseUp) {
                upAt = frames;
                EXPECT_EQ(event.position.x, 100);
                EXPECT_EQ(events.size(), 1u) << "the release has its frame to itself";
            }
        }
        engine::Time::BeginFrame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_FALSE(runner.failed()) << runner.failure();
    EXPECT_EQ(downAt, 0);
    // Pressed in frame 0 and held for 0.5 * 60 = 30 frames, so the release falls in frame 30.
    EXPECT_EQ(upAt, 30) << "half a second at 60 frames a second";
    EXPECT_EQ(play("hold missing 1\n").failure,
              "script line 1 (hold missing 1): no registered visible widget \"missing\"");
    // The hook is still in place here, so the widget is found and the negative time is what fails.
    EXPECT_TRUE(play("hold pump -1\n").failed);
    hooks.widgetCenter = saved;
}

namespace {
// `measure` changes nothing in the game: it tells the figures' listener, between the frames
// before and after it, and a run without a listener plays on.
TEST(ScriptRunner, MeasureTellsItsListenerBetweenFrames) {
    engine::Time::Reset();
    engine::ScriptRunner runner;
    // Starting at -1 tells a listener that was never called from one called before the first
    // frame.
    int framesBefore = -1, frames = 0;
    runner.SetMeasureListener([&] { framesBefore = frames; });
    runner.LoadText("frames 3\nmeasure\nframes 2\n");
    std::vector<engine::InputEvent> events;
    while (runner.NextFrame(events)) {
        engine::Time::BeginFrame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_FALSE(runner.failed());
    EXPECT_EQ(frames, 5);
    // The listener ran after the third frame was counted and before the fourth, and the total of 5
    // shows that `measure` took no frame itself.
    EXPECT_EQ(framesBefore, 3);
    EXPECT_FALSE(play("measure\nframes 1\n").failed);
}
} // namespace
