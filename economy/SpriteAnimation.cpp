/*
 * Plays a list of sprites on the object's renderer, adding a renderer if there is none. Update
 * gathers frame time and calls NextFrame once enough has passed, at most one step per frame.
 */
#include "economy/SpriteAnimation.h"

#include "engine/Resources.h"
#include "engine/Time.h"

#include <string>

namespace economy {

void SpriteAnimation::Awake() {
    spriteRenderer_ = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer_) spriteRenderer_ = gameObject().AddComponent<engine::SpriteRenderer>();
    timePerFrame_ = 1.0f / fps;
}

void SpriteAnimation::SetSprite(std::string_view spriteName) {
    SetSprites(engine::Resources::LoadSpriteSheet("Sprites/" + std::string(spriteName)));
}

void SpriteAnimation::SetSprites(const std::vector<const engine::Sprite*>& setSprites) {
    sprites = setSprites;
    numFrames = static_cast<int>(sprites.size());
    curFrame_ = 0;
    showFirst();
}

void SpriteAnimation::showFirst() {
    if (spriteRenderer_ && numFrames > 0) spriteRenderer_->sprite = sprites.front();
}

void SpriteAnimation::SetFPS(float newFps) {
    // A rate of 0 would divide by zero below, so the old rate is kept.
    if (newFps <= 0) return;
    fps = newFps;
    timePerFrame_ = 1.0f / newFps;
}

void SpriteAnimation::Update() {
    if (!isAnimating || numFrames <= 0) return;
    timeSinceFrameChange_ += engine::Time::deltaTime();
    if (timeSinceFrameChange_ >= timePerFrame_) NextFrame();
}

void SpriteAnimation::NextFrame() {
    if (numFrames <= 0) return;
    const int multiplier = animationMultiplier > 0 ? animationMultiplier : 1;
    // The counter runs through numFrames * multiplier steps: with 4 sprites and a multiplier of 3
    // it goes from 0 to 11, and the sprite changes only at 0, 3, 6 and 9.
    curFrame_ = (curFrame_ + 1) % (numFrames * multiplier);
    if (curFrame_ % multiplier == 0 && spriteRenderer_)
        spriteRenderer_->sprite = sprites[static_cast<std::size_t>(curFrame_ / multiplier)];
    timeSinceFrameChange_ = 0;
}

} // namespace economy
