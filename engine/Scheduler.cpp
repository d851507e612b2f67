/*
 * Keeps suspended coroutines in one process-wide list and resumes each when the condition stored
 * in its promise holds. Start and StartChild run a routine at once up to its first suspension and
 * list it only if it has not finished; RunFrame and RunEndOfFrame then walk the list. Stopping
 * sets the done flag in the promise, and the next pass frees the coroutine.
 */
#include "engine/Scheduler.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

std::vector<Routine::Handle>& Scheduler::running() {
    static std::vector<Routine::Handle> all;
    return all;
}

void Scheduler::startHandle(Routine::Handle handle) {
    handle.resume();
    if (handle.done())
        handle.destroy();
    else
        running().push_back(handle);
}

RoutineId Scheduler::Start(Routine routine, const Object* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto& promise = handle.promise();
    if (owner) {
        promise.owner = owner;
        promise.ownerLife = owner->Life();
    }
    // The id is taken before the first resume, because a routine that finishes there is destroyed
    // together with its promise.
    RoutineId id(promise.done);
    startHandle(handle);
    return id;
}

void Scheduler::StartChild(Routine::Handle child, const Routine::promise_type& parent) {
    child.promise().owner = parent.owner;
    child.promise().ownerLife = parent.ownerLife;
    startHandle(child);
}

bool Scheduler::ownerGone(Routine::Handle handle) {
    const auto& promise = handle.promise();
    // Asks the life record instead of following the owner pointer, which may point at a freed
    // object by now. A routine without an owner is never dropped here.
    return promise.owner && !promise.ownerLife->alive;
}

bool Scheduler::ready(Routine::Handle handle, bool endOfFrame) {
    auto& p = handle.promise();
    if (endOfFrame) return p.wake == Routine::Wake::EndOfFrame;
    switch (p.wake) {
    case Routine::Wake::Now:
        return true;
    case Routine::Wake::GameTime:
        return Time::frameCount() > p.frame && Time::time() >= p.until;
    case Routine::Wake::RealTime:
        return Time::frameCount() > p.frame && Time::unscaledTime() >= p.until;
    case Routine::Wake::Frame:
        return Time::frameCount() > p.frame;
    case Routine::Wake::EndOfFrame:
        return false;
    case Routine::Wake::Until:
        return Time::frameCount() > p.frame && p.predicate && p.predicate();
    case Routine::Wake::Child:
        return Time::frameCount() > p.frame && *p.childDone;
    }
    return false;
}

void Scheduler::run(bool endOfFrame) {
    auto& all = running();
    // Routines started while this pass runs are appended and wait for their own condition.
    size_t count = all.size();
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        Routine::Handle handle = all[i];
        if (!handle) continue;
        if (*handle.promise().done || ownerGone(handle)) {
            handle.destroy();
            all[i] = {};
            continue;
        }
        if (!ready(handle, endOfFrame)) continue;
        handle.resume();
        if (handle.done()) {
            // The vector may have grown during resume; index again.
            all[i].destroy();
            all[i] = {};
        }
    }
    // The loop only empties the slots of finished routines; removing them here keeps the indexes
    // steady while routines run.
    all.erase(std::remove(all.begin(), all.end(), Routine::Handle{}), all.end());
}

double Scheduler::SecondsUntilDue() {
    double due = 1e18;
    for (Routine::Handle handle : running()) {
        if (!handle || *handle.promise().done) continue;
        const auto& p = handle.promise();
        switch (p.wake) {
        // Game seconds become real ones: 2 game seconds left at a time scale of 0.5 are due in 4
        // real seconds.
        case Routine::Wake::GameTime:
            // A stopped game clock keeps it waiting until something changes the scale.
            if (Time::timeScale() > 0) due = std::min(due, (p.until - Time::time()) / Time::timeScale());
            break;
        case Routine::Wake::RealTime:
            due = std::min(due, p.until - Time::unscaledTime());
            break;
        case Routine::Wake::Child:
            break; // the child waits on its own
        default:
            return 0;
        }
    }
    // A routine that is already overdue gives a negative wait, which counts as 0.
    return std::max(due, 0.0);
}

void Scheduler::RunFrame() {
    run(false);
}
void Scheduler::RunEndOfFrame() {
    run(true);
}

// Only flags the routine, so it may stop itself while it is being resumed, when destroying its
// coroutine would be undefined behaviour.
void Scheduler::Stop(const RoutineId& id) {
    if (!id.done_) return;
    for (auto& handle : running())
        if (handle && handle.promise().done == id.done_) {
            *id.done_ = true; // destroyed at the next pass, never resumed again
        }
}

// Children carry the owner that StartChild copied from their parent, so they are stopped along
// with it.
void Scheduler::StopOwnedBy(const Object* owner) {
    for (auto& handle : running())
        if (handle && handle.promise().owner == owner) *handle.promise().done = true;
}

void Scheduler::Clear() {
    for (auto& handle : running())
        if (handle) handle.destroy();
    running().clear();
}

size_t Scheduler::Count() {
    return running().size();
}

} // namespace engine
