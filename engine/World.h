#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;
class Renderer;
class GameObject;
class Component;

// The one scene every object lives in, and the logic step of the main loop.
class World {
public:
    // One frame of logic after input and time are set: starts, updates, routines, late
    // updates, end-of-frame routines, then the frame's destroys.
    static void Step();
    static void FlushDestroyed();
    // Destroys every object at once: a fresh world for tests and restarts.
    static void Reset();
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool hasFocus);

    static size_t ObjectCount();
    static const std::vector<Renderer*>& Renderers();
    static const std::vector<GameObject*>& Objects();

    // Bookkeeping used by the scene's own types.
    static void Register(Behaviour* behaviour);
    static void Unregister(Behaviour* behaviour);
    static void Register(Renderer* renderer);
    static void Unregister(Renderer* renderer);
    static void Add(GameObject* object);
    static void MarkDestroyed(GameObject* object);
    static void MarkDestroyed(Component* component);
};

} // namespace engine
