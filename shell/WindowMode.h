#pragma once
#include "engine/Behaviour.h"

#include <string_view>

namespace shell {

// Full screen or a window, toggled by F11 or Alt+Enter and kept in the local store, so the game
// opens the way the player left it.
class WindowMode : public engine::Behaviour {
public:
    static constexpr std::string_view kStoreKey = "fullscreen";

    // Applies the stored mode when the game starts.
    void Start() override;
    void Update() override;

    static void SetFullscreen(bool fullscreen);
    static bool IsFullscreen();
};

} // namespace shell
