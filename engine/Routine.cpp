/*
 * Turns each co_await in a routine into a wake condition kept in the coroutine's promise. The
 * await_transform overloads store that condition with the current frame number and suspend, which
 * hands control back to whoever resumed the routine. The Scheduler later reads those fields to
 * decide when to go on. Starting and stopping are passed straight to the Scheduler.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

#include <exception>
#include <string>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to sort it by type; it ends here, and the coroutine
        // goes on to its final suspend.
        throw;
    } catch (const std::exception& error) {
        Log(std::string("routine stopped by an error: ") + error.what());
    } catch (...) {
        Log("routine stopped by an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
    wake = Wake::GameTime;
    until = Time::time() + wait.seconds;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds wait) {
    wake = Wake::RealTime;
    until = Time::unscaledTime() + wait.seconds;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wake = Wake::Frame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wake = Wake::EndOfFrame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    wake = Wake::Until;
    predicate = std::move(wait.done);
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
    wake = Wake::Child;
    frame = Time::frameCount();
    Handle handle = child.Release();
    // An empty Routine counts as finished, so the parent resumes in a later frame.
    if (!handle) {
        childDone = std::make_shared<bool>(true);
        return {};
    }
    // Taken before StartChild, which destroys the child's frame if it ends without waiting; the
    // shared flag outlives it.
    childDone = handle.promise().done;
    Scheduler::StartChild(handle, *this);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineId StartRoutine(Routine routine, const Object* owner) {
    return Scheduler::Start(std::move(routine), owner);
}
void StopRoutine(const RoutineId& id) {
    Scheduler::Stop(id);
}
void StopAllRoutines(const Object* owner) {
    Scheduler::StopOwnedBy(owner);
}

} // namespace engine
