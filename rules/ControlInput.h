#pragma once

namespace puzzle {

// One bound command in one frame.
struct CommandState {
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    bool held = false;     // down, including the frame it went down
};

// The six keyboard commands of one frame, read from the bound keys.
struct ControlInput {
    CommandState left;
    CommandState right;
    CommandState softDrop;
    CommandState hardDrop;
    CommandState rotateCCW;
    CommandState rotateCW;
};

} // namespace puzzle
