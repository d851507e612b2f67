/*
 * Plays the tutorial's script lines over a live game. startLine acts on the line at tutorialIndex:
 * instant commands call the stage and go straight on through nextLine, while the others set a flag
 * for typing, fading, a timed pause, a tap or an event, and return. Step checks these flags once a
 * frame and moves on when one is done; RecordBlockDestroy does the same for waits that end with a
 * clear. Initialize must fill tutorialStrings before Start, or the tutorial finishes at once.
 */
#include "puzzle/TutorialFlow.h"

#include <cmath>
#include <cstdlib>

namespace puzzle {
namespace {
// These names are kept in waitEvent and compared by content. They are internal: the script uses
// the WAIT_FOR_ types, which startLine maps to them.
constexpr const char* kPairHeight = "BLOCK_PAIR_HEIGHT";
constexpr const char* kPairMove = "BLOCK_PAIR_MOVE";
constexpr const char* kPairRotate = "BLOCK_PAIR_ROTATE";
constexpr const char* kBreakClearHeight = "BLOCK_PAIR_BREAK_CLEAR_HEIGHT";
constexpr const char* kDiamondBreak = "DIAMOND_BREAK";
// Must match the number of lines in the script. Lines added beyond it would not be played, because
// index 65 finishes the tutorial; a shorter script is caught by the size check in startLine.
constexpr int kScriptLength = 65;

const std::string kKeepLow = "Keep the level low!";

// Reads a leading number and gives 0, without throwing, when the text does not start with one.
float number(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}
} // namespace

void TutorialFlow::Start() {
    tutorialIndex = 0;
    tutorialActive = true;
    pairHeld = false;
    instructionLandings = stage_.PairsLanded();
    isTyping = isFading = isPaused = isWaitingForInput = isWaitingForEvent = isPulsing = false;
    startLine();
}

void TutorialFlow::Finish() {
    // The active flag is cleared before the stage is told, so a second call, such as a skip after
    // the end, does nothing.
    if (!tutorialActive) return;
    tutorialActive = false;
    isTyping = isFading = isPaused = isWaitingForInput = isWaitingForEvent = isPulsing = false;
    stage_.Finish();
}

void TutorialFlow::nextLine() {
    isFading = false;
    ++tutorialIndex;
    startLine();
}

void TutorialFlow::startTyping(const std::string& text, bool waitAfter) {
    shownText.clear();
    stage_.SetText(shownText);
    // A preceding fade leaves the alpha at 0, so new text would stay invisible without this.
    stage_.SetTextAlpha(1);
    tutorialTextString = text;
    shouldWait = waitAfter;
    currentTypeTime = 0;
    isTyping = true;
    // The baseline is taken when typing starts, not when the wait starts, so later waits can
    // compare against it.
    instructionPairX = stage_.FirstPairBlockX();
    instructionOrientation = stage_.PairOrientation();
    instructionLandings = stage_.PairsLanded();
}

void TutorialFlow::awaitEvent(const char* event, float value) {
    isWaitingForEvent = true;
    waitEvent = event;
    waitEventValue = value;
}

void TutorialFlow::startLine() {
    if (!tutorialActive || tutorialIndex >= kScriptLength ||
        tutorialIndex >= static_cast<int>(tutorialStrings.size())) {
        Finish();
        return;
    }
    const TutorialLine& line = tutorialStrings[tutorialIndex];
    const std::string& type = line.type;
    const std::string& arg = line.argument;
    // A known type with the wrong number of arguments matches no branch below; it is logged and
    // skipped like an unknown type.
    const bool two = line.hasArgument, one = !line.hasArgument;

    if (type == "TYPE" && two) {
        startTyping(arg, true);
    } else if (type == "TYPE_NO_WAIT" && two) {
        startTyping(arg, false);
    } else if (type == "FADE_TEXT" && one) {
        isFading = true;
        // The countdown starts full, so the first fading step still draws the text at alpha 1.
        currentFadeTime = fadeTime;
    } else if ((type == "FADE_IN_SCREEN" || type == "FADE_OUT_SCREEN") && one) {
        isPaused = true;
        currentPauseTime = pauseTime;
        if (type == "FADE_IN_SCREEN")
            stage_.FadeCoverIn();
        else
            stage_.FadeCoverOut();
    } else if (type == "SPAWN_BLOCKS" && two) {
        if (arg == "VOID") stage_.SpawnVoidPattern();
        nextLine();
    } else if (type == "SPAWN_BLOCK_PAIR" && two) {
        if (arg == "START") stage_.SpawnStartPair();
        nextLine();
    } else if (type == "WAIT" && one) {
        isWaitingForInput = true;
    } else if (type == "WAIT_FOR_BLOCK_HEIGHT" && two) {
        awaitEvent(kPairHeight, number(arg));
    } else if (type == "WAIT_FOR_BLOCK_MOVE" && one) {
        // The awaited value is the old position, and a change from it ends the wait. If the pair
        // was at x 2 when typing began and is at 3 when it ends, the first check passes.
        awaitEvent(kPairMove, instructionPairX);
    } else if (type == "WAIT_FOR_BLOCK_ROTATE" && one) {
        awaitEvent(kPairRotate, static_cast<float>(instructionOrientation));
    } else if (type == "WAIT_FOR_BREAK_CLEAR_AT_HEIGHT" && two) {
        // From here the game runs freely: no pair stays held in the air.
        if (pairHeld) stage_.ReleasePair();
        pairHeld = false;
        awaitEvent(kBreakClearHeight, number(arg));
    } else if (type == "SHOW_CONTROLS" && two) {
        stage_.ShowControls(arg);
        nextLine();
    } else if (type == "HIDE_CONTROLS" && two) {
        // Hiding and pulsing apply to the balanced scheme alone; under other schemes the line is
        // passed over.
        if (balanced()) stage_.HideControls(arg);
        nextLine();
    } else if (type == "PULSE" && two) {
        if (balanced()) {
            spriteToPulse = arg == "SOFT_DROP" ? "SOFT_DROP" : "HARD_DROP";
            isPulsing = true;
            pulseStartTime = stage_.Now();
        }
        nextLine();
    } else if (type == "STOP_PULSE" && one) {
        if (balanced()) {
            // Clears the highlight, which would otherwise keep the alpha of its last pulse step.
            // The name is empty if nothing has pulsed yet.
            if (!spriteToPulse.empty()) stage_.SetPulseAlpha(spriteToPulse, 0);
            isPulsing = false;
        }
        nextLine();
    } else if (type == "MOVE_TEXT" && two) {
        stage_.MoveTextTo(number(arg));
        nextLine();
    } else if (type == "CLEAR_ALL" && one) {
        stage_.ClearAll();
        nextLine();
    } else if (type == "PUSH_DIAMOND" && one) {
        stage_.PushDiamond();
        nextLine();
    } else if (type == "UNPAUSE_WAIT_FOR_DIAMOND" && one) {
        // Lifts the pause that RecordBlockDestroy set at the first clear, so that the pair can
        // fall again.
        stage_.SetGamePaused(false);
        awaitEvent(kDiamondBreak, 0);
    } else if (type == "SPAWN_COINS" && one) {
        stage_.SpawnCoins();
        // The text before this line is typed without a wait, so the tap is awaited here, once the
        // coins are out.
        isWaitingForInput = true;
    } else if (type == "SPAWN_GEM" && one) {
        stage_.SpawnGem();
        isWaitingForInput = true;
    } else if (type == "PAUSE" && one) {
        stage_.SetGamePaused(true);
        nextLine();
    } else {
        stage_.Log("Warning in tutorial line " + std::to_string(tutorialIndex) + ": " + type);
        nextLine();
    }
}

// A line started by one step can be taken up by a later step in the same frame: a tap that starts
// a fade draws its first fade step at once. A wait started by typing is first checked in the next
// frame. Finish may run inside a step, hence the repeated checks.
void TutorialFlow::Step(float dt) {
    if (!tutorialActive) return;
    stepInputWait();
    if (tutorialActive) stepEventWait();
    if (tutorialActive) stepTyping(dt);
    if (tutorialActive) stepFading(dt);
    if (tutorialActive) stepTimedWait(dt);
    if (tutorialActive) stepPulse();
}

void TutorialFlow::stepInputWait() {
    if (!isWaitingForInput || !stage_.Tapped()) return;
    isWaitingForInput = false;
    nextLine();
}

// Polls the waits that can be read from the stage. The diamond wait has no branch here, as it ends
// through RecordBlockDestroy.
void TutorialFlow::stepEventWait() {
    if (!isWaitingForEvent) return;
    if (waitEvent == kPairHeight) {
        // The instruction's pair landed (a drop while it typed): that counts, and the next pair,
        // which the lesson never spoke of, falls freely.
        const bool landed = stage_.PairsLanded() > instructionLandings;
        if (!landed && !stage_.PairReachedHeight(waitEventValue)) return;
        if (!landed) {
            stage_.HoldPair();
            pairHeld = true;
        }
        // Cleared before nextLine, because the next line may start a wait of its own that must not
        // be wiped.
        isWaitingForEvent = false;
        nextLine();
    } else if (waitEvent == kPairMove) {
        if (stage_.FirstPairBlockX() == waitEventValue) return;
        isWaitingForEvent = false;
        nextLine();
    } else if (waitEvent == kPairRotate) {
        if (static_cast<float>(stage_.PairOrientation()) == waitEventValue) return;
        isWaitingForEvent = false;
        nextLine();
    } else if (waitEvent == kBreakClearHeight) {
        if (static_cast<float>(stage_.MaxBlockHeight()) < waitEventValue) return;
        // Too high before the first clear: start over with a warning, and keep waiting.
        stage_.ClearForTutorial();
        // The shown text must be an exact prefix of the new full text, since typing goes on from
        // its length. The warning therefore appears at once, and the rest is typed from index 20.
        shownText = kKeepLow + "\n";
        stage_.SetText(shownText);
        stage_.SetTextAlpha(1);
        tutorialTextString =
            kKeepLow + "\n            \n\n\n\n\n\n\n\n\n" + "Form 2x2 squares to clear them.";
        currentTypeTime = 0;
        isTyping = true;
    }
}

void TutorialFlow::stepTyping(float dt) {
    if (!isTyping) return;
    if (shownText.size() < tutorialTextString.size()) {
        // At most one character appears per step, and the delay is counted down in steps of its
        // own. With a dt of 0.016 and a typeSpeed of 0.01, a character appears every second frame.
        if (currentTypeTime <= 0) {
            shownText += tutorialTextString[shownText.size()];
            stage_.SetText(shownText);
            currentTypeTime = typeSpeed;
        } else {
            currentTypeTime -= dt;
        }
        return;
    }
    isTyping = false;
    // The retyped warning ends here without moving on, because the lesson is still waiting for its
    // first clear.
    if (isWaitingForEvent && waitEvent == kBreakClearHeight) return;
    if (shouldWait)
        isWaitingForInput = true;
    else
        nextLine();
}

void TutorialFlow::stepFading(float dt) {
    if (!isFading) return;
    if (currentFadeTime > 0) {
        // With a dt of 0.1 the first step draws alpha 1, and the second reaches the end of the 0.2
        // seconds and goes to 0.
        stage_.SetTextAlpha(currentFadeTime / fadeTime);
        currentFadeTime -= dt;
        if (currentFadeTime > 0) return;
    }
    stage_.SetTextAlpha(0);
    isFading = false;
    nextLine();
}

void TutorialFlow::stepTimedWait(float dt) {
    if (!isPaused) return;
    currentPauseTime -= dt;
    if (currentPauseTime > 0) return;
    isPaused = false;
    nextLine();
}

void TutorialFlow::stepPulse() {
    if (!isPulsing) return;
    double t = stage_.Now() - pulseStartTime;
    // The alpha swings between 0 and 0.125 over two seconds: 0 at t = 0, 0.125 at t = 1 and 0
    // again at t = 2. The phase shift makes the pulse start from invisible.
    stage_.SetPulseAlpha(spriteToPulse,
                         static_cast<float>((std::cos(pulseSpeed * t + pulseSpeed) + 1) * 0.0625));
}

// Clears that happen during any other wait, or during none, are ignored.
void TutorialFlow::RecordBlockDestroy() {
    if (!tutorialActive || !isWaitingForEvent) return;
    if (waitEvent == kBreakClearHeight) {
        isWaitingForEvent = false;
        // The well stays paused while the following texts play, until the script waits for the
        // diamond.
        stage_.SetGamePaused(true);
        stage_.QueueDiamond();
        nextLine();
    } else if (waitEvent == kDiamondBreak) {
        isWaitingForEvent = false;
        nextLine();
    }
}

} // namespace puzzle
