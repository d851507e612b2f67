/*
 * Swaps a sprite renderer's look for that of a void block and later puts the old one back.
 * Initialize saves the material, sprite and colour before it picks the new look, Update steps
 * through the frames if there are several, and RemoveDiamond restores what was saved.
 */
#include "puzzle/Diamond.h"

#include "engine/Resources.h"
#include "engine/Time.h"
#include "puzzle/AccessibilityOptions.h"

namespace puzzle {

void Diamond::Initialize(const std::string& setDiamondType, engine::Color setDiamondColor,
                         const std::vector<const engine::Sprite*>& setDiamondSprites) {
    renderer_ = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer_) return;
    previousMaterial_ = renderer_->material;
    previousSprite_ = renderer_->sprite;
    previousColor_ = renderer_->color;
    diamondType_ = setDiamondType;
    diamondColor_ = setDiamondColor;
    frames_.clear();
    frameTime_ = 0;
    frame_ = 0;
    // "SPRITE" with an empty list falls through to the blank tile, which leaves frames_ empty, so
    // animated() is false.
    if (diamondType_ == "BW_VORTEX") {
        renderer_->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
        frames_ = engine::Resources::LoadSpriteSheet("Sprites/bw_void_sprites");
        renderer_->color = engine::Color::White();
    } else if (diamondType_ == "SPRITE" && !setDiamondSprites.empty()) {
        renderer_->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
        frames_ = setDiamondSprites;
        renderer_->color = diamondColor_;
    } else {
        renderer_->sprite = engine::Resources::LoadSprite("Sprites/blank_tile");
        renderer_->color = diamondColor_;
    }
    if (!frames_.empty()) renderer_->sprite = frames_.front();
}

void Diamond::Update() {
    if (frames_.size() < 2 || !renderer_) return;
    // With reduced flashing the look holds its first frame (the black-and-white vortex flickers).
    if (puzzle::AccessibilityOptions::ReducedFlashing()) {
        renderer_->sprite = frames_[0];
        return;
    }
    frameTime_ += engine::Time::deltaTime();
    // A long step catches up: 0.25 s at 10 frames per second advances two frames and carries 0.05
    // s over to the next Update.
    while (frameTime_ >= 1.0f / kFramesPerSecond) {
        frameTime_ -= 1.0f / kFramesPerSecond;
        frame_ = (frame_ + 1) % frames_.size();
    }
    renderer_->sprite = frames_[frame_];
}

void Diamond::RemoveDiamond() {
    if (renderer_) {
        renderer_->material = previousMaterial_;
        renderer_->sprite = previousSprite_;
        renderer_->color = previousColor_;
    }
    // With no frames and no renderer, a later Update returns at once and cannot overwrite the
    // restored look.
    frames_.clear();
    renderer_ = nullptr;
    engine::GameObject::Destroy(this);
}

} // namespace puzzle
