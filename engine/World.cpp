/*
 * Keeps the process-wide lists of objects, behaviours and renderers and drives one frame of logic
 * over them. Unregistering nulls a slot instead of removing it, so lists can be walked by index
 * while callbacks change them, and the gaps are closed later. Destroying is deferred in the same
 * way: marked objects and components wait in queues until FlushDestroyed, which Step calls last.
 * Reset and the flush share those queues, so both take the same path through hooks, detaching and
 * deletion.
 */
#include "engine/World.h"

#include "engine/Behaviour.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {
// The behaviour and renderer lists may hold nulls between an unregister and the next compaction,
// while objects are erased outright.
struct WorldState {
    std::vector<GameObject*> objects;
    std::vector<Behaviour*> behaviours;
    std::vector<Renderer*> renderers;
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    // Kept between frames so that destroying objects allocates nothing once they have grown.
    std::vector<GameObject*> flushObjects, flushSubtree, flushStack;
    std::vector<Component*> flushComponents;
    bool compactBehaviours = false;
    bool compactRenderers = false;
};

// Built on first call, so registering works however early it happens.
WorldState& state() {
    static WorldState world;
    return world;
}

// Leaves a null in place of the value so that later entries keep their index; erasing here would
// make a running index loop skip one.
template <class T> void eraseValue(std::vector<T*>& list, T* value, bool& compact) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        *it = nullptr;
        compact = true;
    }
}

// Closes the gaps in order: [A, null, B] becomes [A, B]. With the flag clear it costs nothing.
template <class T> void compactList(std::vector<T*>& list, bool& compact) {
    if (!compact) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    compact = false;
}

// Routines stop after the hook, so the stop also covers those OnDestroy itself starts.
void destroyComponentNow(Component* component) {
    component->OnDestroy();
    StopAllRoutines(component);
}
} // namespace

void World::Add(GameObject* object) {
    state().objects.push_back(object);
}
const std::vector<GameObject*>& World::Objects() {
    return state().objects;
}
size_t World::ObjectCount() {
    return state().objects.size();
}
const std::vector<Renderer*>& World::Renderers() {
    // Callers get a list without nulls; a renderer unregistered while they walk it turns into a
    // null slot.
    compactList(state().renderers, state().compactRenderers);
    return state().renderers;
}

void World::Register(Behaviour* behaviour) {
    state().behaviours.push_back(behaviour);
}
void World::Unregister(Behaviour* behaviour) {
    eraseValue(state().behaviours, behaviour, state().compactBehaviours);
}
void World::Register(Renderer* renderer) {
    state().renderers.push_back(renderer);
}
void World::Unregister(Renderer* renderer) {
    eraseValue(state().renderers, renderer, state().compactRenderers);
}

void World::MarkDestroyed(GameObject* object) {
    state().doomedObjects.push_back(object);
}
void World::MarkDestroyed(Component* component) {
    // Set at once, so the loops in Step pass over the component although it stays in its owner
    // until the flush.
    component->removed_ = true;
    state().doomedComponents.push_back(component);
}

void World::Step() {
    auto& world = state();
    // Index loops: behaviours added during a step join the list and start next frame.
    size_t count = world.behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = world.behaviours[i];
        if (b && !b->started_ && b->IsActiveAndEnabled() && !b->removed_) {
            // Set before the call, so Start runs once even if it leads back here.
            b->started_ = true;
            b->Start();
        }
    }
    // A behaviour that was inactive during the start pass is still unstarted, so it gets no Update
    // this frame even if another one has just activated it.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = world.behaviours[i];
        if (b && b->started_ && b->IsActiveAndEnabled() && !b->removed_) b->Update();
    }
    Scheduler::RunFrame();
    // The list shrinks when a flush compacts it; the second bound keeps the index inside if that
    // happened after count was taken.
    for (size_t i = 0; i < count && i < world.behaviours.size(); ++i) {
        Behaviour* b = world.behaviours[i];
        if (b && b->started_ && b->IsActiveAndEnabled() && !b->removed_) b->LateUpdate();
    }
    Scheduler::RunEndOfFrame();
    FlushDestroyed();
}

void World::FlushDestroyed() {
    auto& world = state();
    // Destroy hooks may destroy more; loop until the queues are empty.
    while (!world.doomedComponents.empty() || !world.doomedObjects.empty()) {
        auto& components = world.flushComponents;
        components.clear();
        // Swapping empties the queue before hooks run, so what they mark waits for the next round,
        // and both buffers keep their capacity.
        components.swap(world.doomedComponents);
        for (Component* component : components) {
            // Components go before objects in each round because this owner may be deleted by the
            // object part below.
            GameObject& owner = component->gameObject();
            destroyComponentNow(component);
            component->onDetached();
            auto& list = owner.components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; }),
                list.end());
        }
        auto& objects = world.flushObjects;
        objects.clear();
        objects.swap(world.doomedObjects);
        auto& subtree = world.flushSubtree;
        auto& stack = world.flushStack;
        for (GameObject* root : objects) {
            subtree.clear();
            stack.clear();
            stack.push_back(root);
            while (!stack.empty()) {
                GameObject* object = stack.back();
                stack.pop_back();
                subtree.push_back(object);
                object->destroying_ = true;
                for (Transform* child : object->transform_.children_)
                    stack.push_back(&child->gameObject());
            }
            // Hooks run for the whole subtree before anything in it is detached or freed, so they
            // can still reach their relatives.
            for (GameObject* object : subtree)
                for (auto& component : object->components_) {
                    if (component->removed_) continue;
                    // Set before the hook, which keeps the component from being destroyed twice.
                    component->removed_ = true;
                    destroyComponentNow(component.get());
                }
            // The root alone leaves a surviving parent; links inside the subtree are cut just
            // before deletion.
            root->transform_.detachFromParent();
            for (GameObject* object : subtree) {
                for (auto& component : object->components_)
                    component->onDetached();
                StopAllRoutines(object);
                auto it = std::find(world.objects.begin(), world.objects.end(), object);
                if (it != world.objects.end()) world.objects.erase(it);
            }
            // Children first, so that no object is freed while a child points at it.
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
                (*it)->transform_.children_.clear();
                (*it)->transform_.parent_ = nullptr;
                // The walk lists parents before children, so going backwards frees children first:
                // root A with children B and C is listed A, C, B and freed B, C, A.
                delete *it;
            }
        }
    }
    compactList(world.behaviours, world.compactBehaviours);
    compactList(world.renderers, world.compactRenderers);
}

void World::Reset() {
    auto& world = state();
    // Roots are enough, since the flush takes each one's whole subtree.
    for (GameObject* object : world.objects)
        if (!object->transform_.parent_) GameObject::Destroy(object);
    FlushDestroyed();
    // Objects whose destroy hooks made new ones.
    while (!world.objects.empty()) {
        for (GameObject* object : std::vector<GameObject*>(world.objects))
            if (!object->transform_.parent_) GameObject::Destroy(object);
        FlushDestroyed();
    }
    Scheduler::Clear();
}

void World::NotifyPause(bool paused) {
    auto& world = state();
    // The size is read again each time, so behaviours added by a callback are notified too.
    // Disabled ones also hear of it, as activity is not checked.
    for (size_t i = 0; i < world.behaviours.size(); ++i)
        if (Behaviour* b = world.behaviours[i]; b && !b->removed_) b->OnApplicationPause(paused);
}

void World::NotifyFocus(bool hasFocus) {
    auto& world = state();
    for (size_t i = 0; i < world.behaviours.size(); ++i)
        if (Behaviour* b = world.behaviours[i]; b && !b->removed_) b->OnApplicationFocus(hasFocus);
}

} // namespace engine
