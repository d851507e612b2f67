#pragma once
#include "rules/Element.h"
#include "rules/PlayClock.h"
#include "rules/WellBlock.h"

namespace puzzle {

class GameSession;

// The falling pairs: the element draw of the next pair and its preview, the spawn at the top of
// the well, the start delay, and noticing when both blocks of a pair have landed.
class PairFlow {
public:
    explicit PairFlow(GameSession& session) : session_(session) {}

    // A new game: fresh preview, then the first pair after the start delay.
    void StartNewGame();
    void DoGameOver();
    void InitializePreviewBlocks();
    void InitializeBlockPair();
    BlockId SpawnBlock(Element type, int column);
    void RemoveBlockFromPair(BlockId id);
    void QueueDiamond() { queueDiamond = true; }
    // Forgets the current pair (its blocks are released) and the preview.
    void ClearPairAndPreview();

    // The start delay, or: notice a landed pair, read the input, advance the game clock.
    // Returns true when the input pass should run this frame.
    bool Update(float dt, bool paused);

    BlockId LeftBlock = kNoBlock;
    BlockId RightBlock = kNoBlock;
    bool hasPreview = false;
    Element previewLeftType = Element::None;
    Element previewRightType = Element::None;
    bool isActive = false;
    bool gameOver = false;
    bool queueDiamond = false;
    bool isStarting = false;
    float startCountdown = 0;
    // The playing time, from the first pair on.
    PlayClock playClock;
    // The pair fall rate in world units per second, shared by every block; set at each spawn.
    float fallSpeed = 0.5f;

    static constexpr float kStartDelay = 0.5f;
    static constexpr int kLeftSpawnColumn = 2;
    static constexpr int kRightSpawnColumn = 3;

private:
    GameSession& session_;
};

} // namespace puzzle
