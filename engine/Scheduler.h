#pragma once
#include "engine/Routine.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs the routines of the main loop. The loop calls RunFrame after the per-frame steps and
// RunEndOfFrame after the late steps.
class Scheduler {
public:
    static RoutineId Start(Routine routine, const Object* owner);
    static void StartChild(Routine::Handle child, const Routine::promise_type& parent);
    static void Stop(const RoutineId& id);
    static void StopOwnedBy(const Object* owner);
    static void RunFrame();
    static void RunEndOfFrame();
    static void Clear();
    static size_t Count();

private:
    static bool ready(Routine::Handle handle, bool endOfFrame);
    static bool ownerGone(Routine::Handle handle);
    static void startHandle(Routine::Handle handle);
    static void run(bool endOfFrame);
    static std::vector<Routine::Handle>& running();
};

} // namespace engine
