#pragma once
#include "engine/Object.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// What a running routine waits for before it continues.
struct WaitSeconds {
    float seconds; // game time: stops while the game clock is paused
};
struct WaitRealSeconds {
    float seconds; // real time
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> done;
};
// Anything with IsDone(), such as an HTTP request held by a shared pointer.
template <class T> WaitUntil WaitFor(std::shared_ptr<T> pending) {
    return WaitUntil{[pending] { return pending->IsDone(); }};
}

// A routine: a coroutine that runs on the main loop, started with StartRoutine. It runs at once
// until its first wait and is resumed by the scheduler when the wait is over. A routine may
// co_await another Routine; it continues when that one has finished.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wake { Now, GameTime, RealTime, Frame, EndOfFrame, Until, Child };

    struct promise_type {
        Wake wake = Wake::Now;
        double until = 0;
        long frame = 0;
        std::function<bool()> predicate;
        std::shared_ptr<bool> childDone;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        // Set by the scheduler: a child routine inherits its parent's owner.
        std::shared_ptr<LifeCell> ownerLife;
        const Object* owner = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_{};
};

// Identifies a started routine for StopRoutine; reads as finished when it ends.
class RoutineId {
public:
    RoutineId() = default;
    bool IsRunning() const { return done_ && !*done_; }
    bool operator==(const RoutineId& other) const { return done_ == other.done_; }

private:
    friend class Scheduler;
    explicit RoutineId(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    std::shared_ptr<bool> done_;
};

// Starts a routine owned by `owner`: it stops when the owner is destroyed. With no owner it
// runs until it ends.
RoutineId StartRoutine(Routine routine, const Object* owner = nullptr);
void StopRoutine(const RoutineId& id);
void StopAllRoutines(const Object* owner);

} // namespace engine
