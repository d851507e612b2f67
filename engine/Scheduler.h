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
    // Real seconds until the first waiting routine is due: 0 when one looks again every frame
    // (a frame, the end of a frame, a condition), a very large number when none waits.
    static double SecondsUntilDue();

private:
    static bool ready(Routine::Handle handle, bool endOfFrame);
    static bool ownerGone(Routine::Handle handle);
    static void startHandle(Routine::Handle handle);
    static void run(bool endOfFrame);
    static std::vector<Routine::Handle>& running();
};

} // namespace engine
