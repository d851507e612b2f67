#pragma once
#include "puzzle/TutorialScript.h"
#include "puzzle/TutorialStage.h"

#include <string>
#include <vector>

namespace puzzle {

// The tutorial's script run over a live game: typed texts, fades, taps, timed waits, awaited
// game events and the pulsing highlight. Step runs once a frame while the tutorial is active.
class TutorialFlow {
public:
    static constexpr float typeSpeed = 0.01f;
    static constexpr float fadeTime = 0.2f;
    static constexpr float pauseTime = 0.2f;
    static constexpr float pulseSpeed = 3.1415927f;

    explicit TutorialFlow(TutorialStage& stage) : stage_(stage) {}

    void Initialize() { tutorialStrings = BuildTutorialScript(); }
    void Start();
    void Step(float dt);
    // A drop's chain ended after at least one clear.
    void RecordBlockDestroy();
    // The skip button, or the end of the script.
    void Finish();
    bool Active() const { return tutorialActive; }

    // The state, as the game keeps it; read by tests and the manager.
    std::vector<TutorialLine> tutorialStrings;
    int tutorialIndex = 0;
    bool tutorialActive = false;
    bool isTyping = false;
    std::string tutorialTextString;
    std::string shownText;
    bool shouldWait = true;
    float currentTypeTime = 0;
    bool isFading = false;
    float currentFadeTime = 0;
    bool isPaused = false;
    float currentPauseTime = 0;
    bool isWaitingForInput = false;
    bool isWaitingForEvent = false;
    std::string waitEvent;
    float waitEventValue = 0;
    bool isPulsing = false;
    std::string spriteToPulse;
    double pulseStartTime = 0;
    // The pair as it was when the current instruction began to type: what the player does while
    // it types counts for the lesson that follows.
    float instructionPairX = 0;
    int instructionOrientation = 0;
    int instructionLandings = 0;
    bool pairHeld = false;

private:
    void startLine();
    void nextLine();
    void startTyping(const std::string& text, bool waitAfter);
    void awaitEvent(const char* event, float value);
    void stepInputWait();
    void stepEventWait();
    void stepTyping(float dt);
    void stepFading(float dt);
    void stepTimedWait(float dt);
    void stepPulse();
    bool balanced() { return stage_.ControlScheme() == "BALANCED"; }

    TutorialStage& stage_;
};

} // namespace puzzle
