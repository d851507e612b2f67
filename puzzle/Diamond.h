#pragma once
#include "engine/Behaviour.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace puzzle {

// The look of a void block, added to a block object or to the second preview: a white tile, a
// theme's animated sprites ("SPRITE"), or the black-and-white vortex ("BW_VORTEX").
class Diamond : public engine::Behaviour {
public:
    static constexpr float kFramesPerSecond = 10;

    void Initialize(const std::string& setDiamondType, engine::Color setDiamondColor,
                    const std::vector<const engine::Sprite*>& setDiamondSprites);
    // Gives the renderer back its previous look and removes this behaviour.
    void RemoveDiamond();
    void Update() override;

    const std::string& diamondType() const { return diamondType_; }
    bool animated() const { return !frames_.empty(); }

private:
    engine::SpriteRenderer* renderer_ = nullptr;
    engine::Material previousMaterial_;
    const engine::Sprite* previousSprite_ = nullptr;
    engine::Color previousColor_ = engine::Color::White();
    std::string diamondType_;
    engine::Color diamondColor_ = engine::Color::White();
    std::vector<const engine::Sprite*> frames_;
    float frameTime_ = 0;
    std::size_t frame_ = 0;
};

} // namespace puzzle
