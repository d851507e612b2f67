#pragma once
#include "engine/Behaviour.h"
#include "puzzle/TutorialFlow.h"
#include "puzzle/TutorialStage.h"

#include <memory>

namespace engine {
class UiButton;
class UiText;
} // namespace engine

namespace puzzle {

// The scripted first game: runs the tutorial's script over the live game (its text and skip
// button on the canvas, the well, the pair, the touch controls, the screen cover, the pickups)
// and starts a normal game at its end or when skipped.
class TutorialManager : public engine::Behaviour, private TutorialStage {
public:
    static inline TutorialManager* instance = nullptr;

    TutorialManager();
    ~TutorialManager() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void Initialize();
    static void StartTutorial();
    static bool TutorialActive();
    // A drop's chain ended after at least one clear.
    static void RecordBlockDestroy();
    // The skip button, and the end of the script.
    static void finishTutorial();

    static TutorialFlow* Flow() { return instance ? &instance->flow_ : nullptr; }

private:
    // The stage the script plays on.
    void SetText(const std::string& text) override;
    void SetTextAlpha(float alpha) override;
    void MoveTextTo(float anchoredY) override;
    void FadeCoverIn() override;
    void FadeCoverOut() override;
    void SpawnVoidPattern() override;
    void SpawnStartPair() override;
    void ShowControls(const std::string& group) override;
    void HideControls(const std::string& group) override;
    void SetPulseAlpha(const std::string& area, float alpha) override;
    void ClearAll() override;
    void PushDiamond() override;
    void SetGamePaused(bool paused) override;
    void SpawnCoins() override;
    void SpawnGem() override;
    bool PairReachedHeight(float y) override;
    void HoldPair() override;
    void ReleasePair() override;
    int PairsLanded() override;
    float FirstPairBlockX() override;
    int PairOrientation() override;
    int MaxBlockHeight() override;
    void ClearForTutorial() override;
    void QueueDiamond() override;
    bool Tapped() override;
    std::string ControlScheme() override;
    double Now() override;
    void Log(const std::string& line) override;
    void Finish() override;

    TutorialFlow flow_{*this};
    engine::UiText* tutorialText_ = nullptr;
    engine::UiButton* skipButton_ = nullptr;
};

} // namespace puzzle
