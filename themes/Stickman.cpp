/*
 * Plays the stick figure's dances on a sprite renderer. Show picks a first dance from a random
 * number and the game speed, and NextFrame then advances currentFrame through currentAnimation,
 * whose entries are indexes into the sprites loaded by Awake. Awake must therefore run before
 * Show.
 */
#include "themes/Stickman.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace themes {

void Stickman::Awake() {
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) spriteRenderer = gameObject().AddComponent<engine::SpriteRenderer>();
    spriteRenderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    const auto& sheet = engine::Resources::LoadSpriteSheet(kSheetPath);
    sprites.assign(sheet.begin(), sheet.end());
}

void Stickman::Show(int gameSpeed) {
    gameObject().SetActive(true);
    spriteRenderer->SetEnabled(true);
    showSprite(0);
    PickAnimation(gameSpeed);
}

void Stickman::Hide() {
    spriteRenderer->SetEnabled(false);
    gameObject().SetActive(false);
}

void Stickman::PickAnimation(int gameSpeed) {
    // The themes:: prefix is needed: without it the name would find this member function, convert
    // the liveliness to int and call itself without end.
    FillAnimation(themes::PickAnimation(Liveliness(engine::Random::Value(), gameSpeed)));
}

void Stickman::FillAnimation(std::string_view key) {
    currentKey = std::string(key);
    currentAnimation =
        themes::FillAnimation(key, AnimationFrames(key), [] { return engine::Random::Range(0, 4); });
    currentFrame = 0;
}

void Stickman::NextFrame(int gameSpeed) {
    ++currentFrame;
    // With 16 steps, the call that raises currentFrame to 16 picks a new dance, which sets it back
    // to 0.
    if (currentFrame >= static_cast<int>(currentAnimation.size())) PickAnimation(gameSpeed);
    if (currentAnimation.empty()) return;
    showSprite(currentAnimation[static_cast<size_t>(currentFrame)]);
}

void Stickman::showSprite(int frame) {
    if (frame < 0 || frame >= static_cast<int>(sprites.size())) {
        engine::Log("SPRITE ERROR");
        return;
    }
    spriteRenderer->sprite = sprites[static_cast<size_t>(frame)];
}

} // namespace themes
