#pragma once
#include <string>

namespace puzzle {

// What the tutorial acts on: its text and skip button, the live game, the touch controls, the
// screen cover and the currency pickups. The tutorial manager implements it over the game's
// managers; the script's flow only speaks to this.
class TutorialStage {
public:
    virtual ~TutorialStage() = default;

    virtual void SetText(const std::string& text) = 0;
    // The text is white; this sets its opacity.
    virtual void SetTextAlpha(float alpha) = 0;
    virtual void MoveTextTo(float anchoredY) = 0;
    virtual void FadeCoverIn() = 0;
    virtual void FadeCoverOut() = 0;

    // The prepared pattern of 24 landed blocks that has no 2x2 square.
    virtual void SpawnVoidPattern() = 0;
    // The preview and the first pair.
    virtual void SpawnStartPair() = 0;
    virtual void ShowControls(const std::string& group) = 0;
    virtual void HideControls(const std::string& group) = 0;
    // Opacity of the soft-drop ("SOFT_DROP") or hard-drop ("HARD_DROP") area's highlight.
    virtual void SetPulseAlpha(const std::string& area, float alpha) = 0;
    virtual void ClearAll() = 0;
    // Destroys the pair's two blocks and spawns the next pair from the preview.
    virtual void PushDiamond() = 0;
    virtual void SetGamePaused(bool paused) = 0;
    virtual void SpawnCoins() = 0;
    virtual void SpawnGem() = 0;

    // Every pair block that still exists is at or below y (a landed block counts as there).
    virtual bool PairReachedHeight(float y) = 0;
    // The pair stops falling by itself until the next pair spawns.
    virtual void HoldPair() = 0;
    // A held pair falls by itself again.
    virtual void ReleasePair() = 0;
    // Pairs landed since the game began: a lesson's pair that lands is replaced by the next.
    virtual int PairsLanded() = 0;
    virtual float FirstPairBlockX() = 0;
    virtual int PairOrientation() = 0;
    virtual int MaxBlockHeight() = 0;
    // Empties the well and zeroes score, speed and drops.
    virtual void ClearForTutorial() = 0;
    // The next preview brings a void block.
    virtual void QueueDiamond() = 0;

    // A held primary button or a touch that began this frame.
    virtual bool Tapped() = 0;
    // The stored control scheme ("BALANCED", "CLASSIC", "MODERN").
    virtual std::string ControlScheme() = 0;
    virtual double Now() = 0;
    virtual void Log(const std::string& line) = 0;
    // The end, by the skip button or the last line: cover out, game unpaused, "high_score" := 1,
    // text and skip button pooled, a normal game started.
    virtual void Finish() = 0;
};

} // namespace puzzle
