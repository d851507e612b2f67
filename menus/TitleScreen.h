#pragma once
#include "engine/Behaviour.h"
#include "engine/Particles.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "menus/TitleRing.h"

#include <array>
#include <string>

namespace menus {

// What the player sees between start-up and the first menu: a black backdrop in front of the
// game camera, the logo with the four element emblems circling it (a ring the player can spin),
// the loading text and the START button.
class TitleScreen : public engine::Behaviour {
public:
    static inline TitleScreen* instance = nullptr;
    static constexpr float fadeInSeconds = 1.5f;
    static constexpr float emblemDistance = 5;
    static constexpr float emblemScale = 1.5f;
    static constexpr float logoScale = 0.5f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void Initialize();
    static void ShowTitleScreen();
    static void HideTitleScreen();
    static void ShowLoadingText();
    static void SetLoadingBar(float loadProgress);
    static void ShowLogo();
    static void HideLogo();
    static void ActivateTitleScreenAnimation();
    static void tryStart();
    static engine::GameObject* GetTitleScreen() { return instance ? instance->titleScreen_ : nullptr; }

    static const TitleRing& ring() { return instance->ring_; }
    // The loading text while it shows ("" otherwise), and whether START is offered.
    static std::string loadingText();
    static bool isStartOffered() { return instance && instance->titleScreenButton_; }
    static engine::GameObject* logo() { return instance->elemoraLogo_; }
    static engine::GameObject* elementAnchor() { return instance->elementAnchor_; }
    static const std::array<engine::ParticleSystem*, 4>& voidParticles() { return instance->voidParticles_; }

private:
    void buildLogo();
    void setAlpha(float alpha);
    TitleRing::Pointer readPointer() const;
    void applyRing();

    engine::GameObject* titleScreen_ = nullptr;
    engine::GameObject* elemoraLogo_ = nullptr;
    engine::GameObject* elementAnchor_ = nullptr;
    std::array<engine::GameObject*, 4> emblems_{}; // air, fire, water, earth
    std::array<engine::ParticleSystem*, 4> voidParticles_{};
    bool logoInitialized_ = false;
    engine::UiText* loadingText_ = nullptr;
    engine::UiButton* titleScreenButton_ = nullptr;
    TitleRing ring_;
};

} // namespace menus
