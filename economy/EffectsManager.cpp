/*
 * Keeps one stick figure and one vortex, each made on first request, held by weak reference and
 * reused later. The active flags are separate from the objects: stopping hides both and clears the
 * flags, while the references remain for the next create call. Music ticks reach the figure only
 * between its creation and the next stop.
 */
#include "economy/EffectsManager.h"

#include "economy/VortexEffect.h"
#include "engine/Scene.h"
#include "themes/Stickman.h"
#include "ui/CameraManager.h"

namespace economy {

themes::Stickman* EffectsManager::stickman() {
    return stickman_.Get();
}

VortexEffect* EffectsManager::vortex() {
    return vortex_.Get();
}

void EffectsManager::StartGame() {
    ui::CameraManager::SetScreen("EFFECTS");
}

void EffectsManager::NextFrame() {
    // A hidden figure can still be alive, so the flag decides, not the reference.
    if (!stickmanActive) return;
    if (themes::Stickman* figure = stickman()) figure->NextFrame(gameSpeed);
}

void EffectsManager::createStickman() {
    themes::Stickman* figure = stickman();
    if (!figure) {
        // Made once and reused for the run.
        engine::GameObject* object = engine::GameObject::Create("Stickman");
        object->transform().SetPosition({kStickmanX, kStickmanY, 0});
        figure = object->AddComponent<themes::Stickman>();
        stickman_ = figure;
    }
    figure->Show(gameSpeed);
    stickmanActive = true;
}

void EffectsManager::createVortex() {
    VortexEffect* effect = vortex();
    if (!effect) {
        engine::GameObject* object = engine::GameObject::Create("Vortex");
        object->transform().SetPosition({kVortexX, kVortexY, 0});
        effect = object->AddComponent<VortexEffect>();
        vortex_ = effect;
    }
    effect->gameObject().SetActive(true);
    vortexActive = true;
}

void EffectsManager::StopEffects() {
    if (stickmanActive)
        if (themes::Stickman* figure = stickman()) figure->Hide();
    if (vortexActive)
        if (VortexEffect* effect = vortex()) effect->Hide();
    // Cleared even if an object is already gone, so a repeated stop does nothing.
    stickmanActive = false;
    vortexActive = false;
}

} // namespace economy
