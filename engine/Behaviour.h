#pragma once
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

// A component with steps on the main loop: Start once before its first Update, Update every
// frame, LateUpdate after the frame's routines, and notice of application pause and resume and of
// the window's focus.
class Behaviour : public Component {
public:
    ~Behaviour() override;
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window gained or lost the keyboard focus (desktop builds).
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    // Routines owned by this behaviour stop when it is destroyed or its object deactivated.
    RoutineId StartRoutine(Routine routine) { return engine::StartRoutine(std::move(routine), this); }
    void StopRoutine(const RoutineId& id) { engine::StopRoutine(id); }
    void StopAllRoutines() { engine::StopAllRoutines(this); }

    bool started() const { return started_; }

protected:
    Behaviour();
    Behaviour(const Behaviour& other);
    void onAttached() override;
    void onDetached() override;

private:
    friend class World;
    bool started_ = false;
};

} // namespace engine
