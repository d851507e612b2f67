#pragma once
#include "rules/ControlInput.h"
#include "rules/Replay.h"
#include "rules/WellGeometry.h"

namespace puzzle {

class GameSession;
class PairControl;

// The touch or pointer part of the input pass, run after the soft drop is let go and before the
// keyboard. Answers false when it paused the game: the pass stops there.
class PointerPass {
public:
    virtual ~PointerPass() = default;
    virtual bool Run(PairControl& control, const ControlInput& keys, float dt) = 0;
};

// The player's moves on the falling pair: shift with auto-repeat, rotation with its kick and
// flip, soft drop and hard drop. There is no gravity tick and no lock delay: each block falls on
// its own and locks the moment it reaches its resting height.
class PairControl {
public:
    explicit PairControl(GameSession& session) : session_(session) {}

    // The keyboard pass of one frame.
    void CheckInputs(const ControlInput& input, float dt);
    // The same frame's pass from a replay: its moves, in their order.
    void ApplyMoves(const rules::PairMove* moves, std::uint32_t count, float dt);

    void doLeft();
    void doRight();
    void doLeftHold(float dt);
    void doRightHold(float dt);
    // +1 counter-clockwise, -1 clockwise.
    void doRotate(int direction);
    void setSoftDrop(bool shouldSoftDrop);
    void doFullDrop();

    void ResetOrientation() { orientation = 0; }
    int GetOrientation() const { return orientation; }

    // Where the second block stands relative to the first: 0 right, 1 above, 2 left, 3 below.
    int orientation = 0;
    float leftHoldTime = 0;
    float rightHoldTime = 0;
    // Net rotations (+1 counter-clockwise, -1 clockwise) since the touch controls last reset it.
    int currentRotation = 0;
    // The "MODERN" touch scheme with its lock on allows at most two net turns per touch.
    bool modernScheme = false;
    bool modernLock = false;
    PointerPass* pointerPass = nullptr;
    // Where the moves of the frame are written down while a game is recorded.
    rules::ReplayWriter* recorder = nullptr;

    // Hold time after which a held shift repeats every frame.
    static constexpr float kHoldTime = 0.2f;

private:
    void record(rules::PairMove move) {
        if (recorder) recorder->Move(move);
    }
    void applySoftDrop(bool shouldSoftDrop);
    bool tryHorizontalMove(int d);
    void trySwapRotate(int direction);
    void doSwap();

    GameSession& session_;
};

// The offset of the second block from the first for an orientation.
Vec2 OrientationOffset(int orientation);

} // namespace puzzle
