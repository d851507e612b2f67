#pragma once
#include "engine/Input.h"
#include "engine/Scene.h"

#include <initializer_list>
#include <vector>

namespace puzzle::testing {

// A fresh game world: an in-memory store, a desktop platform and the root object "Manager" with
// the puzzle's managers attached and initialised, stepped one 1/60 s frame at a time.
class PuzzleWorld {
public:
    PuzzleWorld();
    ~PuzzleWorld();

    void Frame(const std::vector<engine::InputEvent>& events = {});
    void Frames(int count);
    // Presses a key for one frame and lets it go in the next.
    void Press(engine::Key key);
    // Steps until a pair is in play (at most a second).
    bool AwaitPair();

    engine::GameObject* root = nullptr;
};

} // namespace puzzle::testing
