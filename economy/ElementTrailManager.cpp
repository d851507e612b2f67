/*
 * Sends element units from one point to another as trails drawn from a reused pool.
 * SpawnElementTrail takes a stream, adds its amount to the element's in-flight count and starts
 * the flight; DestroyAndPool subtracts the same amount and queues the stream again. The amount and
 * element name kept on the stream link the two calls, so they must stay paired, one landing for
 * each spawn. Materials, counts and queue belong to the instance that Awake registers, and without
 * it spawning returns null.
 */
#include "economy/ElementTrailManager.h"

#include "economy/VortexStream.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Trail.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "themes/AudioManager.h"
#include "ui/CameraManager.h"

#include <string>

namespace economy {

using engine::Color;
using engine::Vec3;

namespace {

// Scales channels of 0 to 255 to the range 0 to 1, so 148 becomes about 0.58; alpha is fixed at 1.
Color rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1};
}

engine::Material trailMaterial(Color color) {
    engine::Material material = engine::Material::Unlit();
    material.name = "ElementTrail";
    material.color = color;
    return material;
}

// The glowing head of a trail is tinted like its ribbon.
void tintHead(engine::GameObject& trail, Color color) {
    if (auto* head = trail.GetComponent<engine::SpriteRenderer>()) head->color = color;
}

// The instance test comes first, so IsGameOver is asked only when there is a game manager.
bool gameRunning() {
    return puzzle::GameManager::instance && !puzzle::GameManager::IsGameOver();
}

} // namespace

void ElementTrailManager::Awake() {
    instance = this;
    earthMaterial = trailMaterial(rgb(148, 89, 73));
    waterMaterial = trailMaterial(rgb(87, 132, 207));
    fireMaterial = trailMaterial(rgb(253, 119, 54));
    airMaterial = trailMaterial(rgb(0, 185, 169));
    voidMaterial = trailMaterial(rgb(255, 255, 255));
}

void ElementTrailManager::OnDestroy() {
    // If another instance has registered itself in the meantime, it stays registered.
    if (instance == this) instance = nullptr;
}

engine::GameObject* ElementTrailManager::CreateStreamTemplate() {
    engine::GameObject* object = engine::GameObject::Create("ElementTrail");
    // The template stays inactive; getVortexStream activates each copy when it is used.
    object->SetActive(false);
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->time = trailTime;
    trail->minVertexDistance = 0.05f;
    trail->SetWidths(trailStartWidth, 0);
    // The ribbon is white and fades to transparent, so the element's colour comes from the
    // material set at each spawn.
    trail->SetColors(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    auto* head = object->AddComponent<engine::SpriteRenderer>();
    head->sprite = engine::Resources::LoadSprite("Sprites/trail_glow");
    object->AddComponent<VortexStream>();
    object->SetLayerRecursively(ui::CameraManager::EffectsLayer);
    return object;
}

// Returns the address of the member so that spawning and landing can change it in place. An
// unknown name gives null, and callers then leave the counts alone.
int* ElementTrailManager::inStreams(std::string_view elementType) {
    if (elementType == "air") return &airInStreams;
    if (elementType == "fire") return &fireInStreams;
    if (elementType == "water") return &waterInStreams;
    if (elementType == "earth") return &earthInStreams;
    if (elementType == "void") return &voidInStreams;
    return nullptr;
}

int ElementTrailManager::InStreams(std::string_view elementType) {
    if (!instance) return 0;
    const int* count = instance->inStreams(elementType);
    return count ? *count : 0;
}

std::size_t ElementTrailManager::PooledCount() {
    return instance ? instance->streamQueue_.size() : 0;
}

std::string_view ElementTrailManager::SoundKey(std::string_view elementType) {
    if (elementType == "air") return "WIND";
    if (elementType == "fire") return "FLAME";
    if (elementType == "water") return "SPLASH";
    if (elementType == "earth") return "EARTH";
    if (elementType == "void") return "VOID";
    return "";
}

// Needs a registered instance. Any name other than the four tested here gets the void material.
const engine::Material& ElementTrailManager::MaterialFor(std::string_view elementType) {
    ElementTrailManager& self = *instance;
    if (elementType == "earth") return self.earthMaterial;
    if (elementType == "water") return self.waterMaterial;
    if (elementType == "fire") return self.fireMaterial;
    if (elementType == "air") return self.airMaterial;
    return self.voidMaterial;
}

VortexStream* ElementTrailManager::getVortexStream(std::string_view elementType) {
    VortexStream* stream = nullptr;
    const Vec3 home = transform().position();
    if (streamQueue_.empty()) {
        // Built when the first trail is needed and kept as the source for later copies.
        if (!streamInstance_) streamInstance_ = CreateStreamTemplate();
        engine::GameObject* object =
            engine::GameObject::Copy(*streamInstance_, home, engine::Quat::Identity());
        stream = object->GetComponent<VortexStream>();
        if (stream->trailRenderer) stream->trailRenderer->SetWidths(trailStartWidth, 0);
    } else {
        stream = streamQueue_.front();
        streamQueue_.pop_front();
        stream->transform().SetPosition(home);
    }
    engine::GameObject& object = stream->gameObject();
    object.SetActive(true);
    // The pool is shared by all elements, so a stream that last carried fire may now carry water.
    // Material and head tint are therefore set on every use, for new and reused streams alike.
    const engine::Material& material = MaterialFor(elementType);
    if (stream->trailRenderer) stream->trailRenderer->material = material;
    tintHead(object, material.color);
    object.SetLayerRecursively(ui::CameraManager::EffectsLayer);
    return stream;
}

VortexStream* ElementTrailManager::SpawnElementTrail(std::string_view elementType, int elementAmount,
                                                     Vec3 startPosition, Vec3 endPosition, float moveTime,
                                                     bool playSound) {
    if (!instance) return nullptr;
    ElementTrailManager& self = *instance;
    VortexStream* stream = self.getVortexStream(elementType);
    // The comparison is exact, so a caller has to pass the constant itself; y and z are then
    // ignored. The real position must be in place before the distance below is measured.
    if (endPosition.x == CounterTarget)
        endPosition = puzzle::GameMenu::GetElementCounterWorldPosition(elementType);

    stream->transform().SetPosition(startPosition);
    if (int* count = self.inStreams(elementType)) *count += elementAmount;

    const float distance = Vec3::Distance(startPosition, endPosition);
    // A distance of 6 with a moveTime of 0.5 gives a speed of 12. A moveTime of 0 or less gives 0,
    // which avoids dividing by zero.
    const float speed = moveTime > 0 ? distance / moveTime : 0;
    stream->Initialize(endPosition, speed, moveTime, trailTime, elementAmount, std::string(elementType));
    if (!playSound) stream->MuteElementSound();
    // Balanced by RemoveEffect in DestroyAndPool.
    ui::CameraManager::AddEffect();
    return stream;
}

void ElementTrailManager::DestroyAndPool(VortexStream* stream) {
    if (!instance || !stream) return;
    ElementTrailManager& self = *instance;
    // Lowered before the counter refresh below, so that the refreshed text already counts the
    // landed units.
    if (int* count = self.inStreams(stream->elementType)) *count -= stream->elementAmount;
    const std::string_view soundKey = SoundKey(stream->elementType);
    if (stream->playSoundOnDeath) themes::AudioManager::PlayElementBlockSound(soundKey);
    if (gameRunning()) puzzle::GameMenu::UpdateElementCountText();
    ui::CameraManager::RemoveEffect();
    stream->initialized = false;
    stream->gameObject().SetActive(false);
    // Streams join at the back and are taken from the front, so the one idle longest is reused
    // first. Call this once per flight: a second call would subtract the units again and queue the
    // stream twice.
    self.streamQueue_.push_back(stream);
}

// Recolours the stored materials; head tints follow at the next spawn, when getVortexStream reads
// the material's colour.
void ElementTrailManager::SetColors(Color earthColor, Color waterColor, Color fireColor, Color airColor,
                                    Color voidColor) {
    if (!instance) return;
    ElementTrailManager& self = *instance;
    self.earthMaterial.color = earthColor;
    self.waterMaterial.color = waterColor;
    self.fireMaterial.color = fireColor;
    self.airMaterial.color = airColor;
    self.voidMaterial.color = voidColor;
}

} // namespace economy
