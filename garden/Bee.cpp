/*
 * Flies a visiting bee through a small state machine: moving in, waiting on the flower, then
 * leaving. Initialize must run first, since Update uses the child object it creates; StartFly then
 * shows the bee and begins the flight. Update picks the landing point, moves the bee through
 * stepTowards and hides it again at the end position.
 */
#include "garden/Bee.h"

#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "garden/GardenManager.h"
#include "garden/GardenRequests.h"

#include <algorithm>

namespace garden {
namespace {
// The bee is drawn at least this share of the plant's height across (its sprite is one unit).
constexpr float kBeeShare = 0.065f;
} // namespace

void Bee::Initialize() {
    look_ = engine::GameObject::Create("Bee look", &transform());
    auto* sprite = look_->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Resources::LoadSprite("Sprites/bee_sprite");
    transform().SetLocalScale({2, 2, 1});
    endPosition = {-960, -985, -1};
    gameObject().SetActive(false);
}

void Bee::StartFly() {
    gameObject().SetActive(true);
    isMoving = true;
    isWaiting = false;
    isLeaving = false;
    transform().SetPosition({-1025, -985, -1});
}

// Moves by speed times frame time: at speed 5 a 0.02 second frame covers 0.1 units. A step that
// would reach or pass `to` lands exactly on it, which prevents overshooting and a division by
// zero.
bool Bee::stepTowards(engine::Vec3 to) {
    const engine::Vec3 from = transform().position();
    const engine::Vec3 delta = to - from;
    const float distance = delta.Length();
    const float step = flySpeed * engine::Time::deltaTime();
    transform().SetPosition(distance <= step || distance <= 0 ? to : from + delta * (step / distance));
    return (to - transform().position()).Length() <= 0.1f;
}

void Bee::Update() {
    // The lookup repeats each frame until a target is found, then that one is kept.
    if (!targetChosen_) {
        if (Flower* flower = GardenManager::GetFlower()) targetNode = flower->GetBeeTarget();
        targetChosen_ = targetNode.Get() != nullptr;
    }
    engine::GameObject* target = targetNode.Get();
    // A plant that never flowered has no petal to land on: the bee passes by.
    if (!target && (isMoving || isWaiting)) {
        isMoving = isWaiting = false;
        isLeaving = true;
    }
    const engine::Vec3 landing =
        target ? target->transform().position() + engine::Vec3{0, 0, -1} : endPosition;
    if (isMoving) {
        if (stepTowards(landing)) {
            isMoving = false;
            isWaiting = true;
            currentWaitTime = waitTime;
        }
    } else if (isWaiting) {
        // Stepping goes on during the wait, so the bee follows a petal that moves.
        stepTowards(landing);
        currentWaitTime -= engine::Time::deltaTime();
        if (currentWaitTime <= 0) {
            isWaiting = false;
            isLeaving = true;
            // On the garden's message line: a point of the well's world is out of the garden's view.
            GardenRequests::Tell(engine::EscapeRichText(GardenManager::GetFlower()->GetFlowerName()) +
                                 " pollinated!\nOh my...");
        }
    } else if (isLeaving) {
        if (stepTowards(endPosition)) {
            isLeaving = false;
            gameObject().SetActive(false);
        }
    }
    if (target) transform().SetRotation(target->transform().rotation());
    const Flower* flower = GardenManager::GetFlower();
    const float plant = flower ? flower->GetFlowerHeight() : 0;
    // Below a height of about 15.4 the scale stays 1; a plant 40 high gives 0.065 * 40 = 2.6.
    const float k = std::max(1.0f, kBeeShare * plant);
    look_->transform().SetLocalScale({k, k, 1});
}

} // namespace garden
