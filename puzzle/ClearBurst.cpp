/*
 * Creates a particle object on the effects layer, emits one burst and attaches the component that
 * later destroys the object.
 */
#include "puzzle/ClearBurst.h"

#include "engine/ParticlePreset.h"
#include "engine/Scene.h"
#include "puzzle/AccessibilityOptions.h"
#include "ui/CameraManager.h"

namespace puzzle {

engine::ParticleSystem* ClearBurst::Spawn(engine::Color color, engine::Vec2 centre) {
    engine::ParticleSystem* system = engine::ParticlePreset::Instantiate("Particles/ClearBurst");
    if (!system) return nullptr;
    engine::GameObject& object = system->gameObject();
    object.SetLayer(ui::CameraManager::EffectsLayer);
    // In front of the blocks.
    object.transform().SetPosition({centre.x, centre.y, -1});
    const bool still = AccessibilityOptions::ReducedFlashing();
    color.a = 1;
    // Equal ends give every particle the same colour; otherwise each falls somewhere between the
    // colour and white.
    system->startColor =
        still ? engine::RandomColor(color, color) : engine::RandomColor(color, engine::Color::White());
    system->Emit(still ? kReducedCount : kCount);
    object.AddComponent<ClearBurst>()->system_ = system;
    return system;
}

void ClearBurst::Update() {
    // Emission has already happened in Spawn, so a dead system here means the burst is over.
    if (system_ && !system_->IsAlive()) engine::GameObject::Destroy(&gameObject());
}

} // namespace puzzle
