#pragma once

namespace shell {

// Makes the root object "Manager"; attaching its MainManager runs the start-up sequence at once.
class GameLoad {
public:
    void LoadGame();
};

} // namespace shell
