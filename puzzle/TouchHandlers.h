#pragma once
#include "engine/Input.h"
#include "puzzle/TouchControl.h"

namespace puzzle {

// What a touch or the pointer on a control asks for in one frame.
struct TouchResponse {
    enum class Look { Unchanged, Pressed, Released };
    enum class Move { None, Left, Right, LeftHold, RightHold };

    Move move = Move::None;
    int rotate = 0; // +1 counter-clockwise, -1 clockwise
    bool fullDrop = false;
    bool softDrop = false;
    bool pause = false;
    Look look = Look::Unchanged;

    friend bool operator==(const TouchResponse&, const TouchResponse&) = default;
};

// The touch table: a finger on a control in a phase. A finger that slides onto another control
// acts on the one it is on now.
TouchResponse RespondToTouch(TouchControl control, engine::TouchPhase phase);

// The pointer (development editor) while the primary button is held; pressFrame is the frame it
// went down.
TouchResponse RespondToPointer(TouchControl control, bool pressFrame);

// Carries out a response's moves on the pair.
class PairCommands {
public:
    virtual ~PairCommands() = default;
    virtual void doLeft() = 0;
    virtual void doRight() = 0;
    virtual void doLeftHold() = 0;
    virtual void doRightHold() = 0;
    virtual void doRotate(int direction) = 0;
    virtual void doFullDrop() = 0;
    virtual void softDropOn() = 0;
    virtual void doPause() = 0;
};

void ApplyMoves(const TouchResponse& response, PairCommands& commands);

} // namespace puzzle
