#pragma once
#include "engine/Behaviour.h"
#include "engine/Sprite.h"

#include <string_view>
#include <vector>

namespace economy {

// Plays a row of sprites on its object's sprite renderer, frame by frame. With a multiplier of m
// each sprite holds for m steps; at most one step happens per frame, whatever the frame time.
class SpriteAnimation : public engine::Cloneable<SpriteAnimation, engine::Behaviour> {
public:
    bool isAnimating = false;
    float fps = 4;
    std::vector<const engine::Sprite*> sprites;
    int numFrames = 0;
    int animationMultiplier = 1;

    void Awake() override;
    void Update() override;

    // Every sprite of the sheet "Sprites/" + name, in order; shows the first.
    void SetSprite(std::string_view spriteName);
    void SetSprites(const std::vector<const engine::Sprite*>& setSprites);
    void SetFPS(float newFps);
    void NextFrame();

    int currentFrame() const { return curFrame_; }
    engine::SpriteRenderer* renderer() const { return spriteRenderer_; }

private:
    void showFirst();

    float timePerFrame_ = 1.0f / 4;
    // Large at first so that the first change is due at once.
    float timeSinceFrameChange_ = 100000;
    int curFrame_ = 0;
    engine::SpriteRenderer* spriteRenderer_ = nullptr;
};

} // namespace economy
