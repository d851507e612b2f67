#pragma once
#include "engine/Behaviour.h"
#include "engine/Sprite.h"
#include "themes/StickmanAnimation.h"

#include <string>
#include <string_view>
#include <vector>

namespace themes {

// The stick figure beside the well: it dances one step per half beat of the music, picking a
// livelier dance the faster the game runs.
class Stickman : public engine::Behaviour {
public:
    static constexpr std::string_view kSheetPath = "Sprites/stickman_sprites";

    void Awake() override;

    // Enables the renderer, shows sprite 0 and picks a dance.
    void Show(int gameSpeed);
    // Disables the renderer and deactivates the object.
    void Hide();
    // One half-beat step; past the end of the dance a new one starts at its first step.
    void NextFrame(int gameSpeed);

    void PickAnimation(int gameSpeed);
    void FillAnimation(std::string_view key);

    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::vector<const engine::Sprite*> sprites;
    int currentFrame = 0;
    std::string currentKey;
    AnimationSteps currentAnimation;

private:
    void showSprite(int frame);
};

} // namespace themes
