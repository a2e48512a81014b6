#pragma once
// Resumable routines as C++20 coroutines. A routine belongs to a component: it starts
// running synchronously up to its first wait, and dies for good when the component's
// object is deactivated or destroyed.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);   // game time: stands still at time scale 0
//       co_await WaitForFrame();
//   }
//   blinkRoutine = StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "BlockPool.h"
#include "Handle.h"
#include "InlineFunction.h"
#include "Time.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// Coroutine frames and routine states are recycled: a routine started every jump allocates
// nothing once its sizes have been seen. Shared by every scheduler of the process.
const std::shared_ptr<BlockPool>& RoutinePool();

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t bytes) { return RoutinePool()->Take(bytes); }
        static void operator delete(void* p, std::size_t bytes) { RoutinePool()->Give(p, bytes); }
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    HandleType Release() { return std::exchange(h_, {}); }

private:
    HandleType h_;
};

enum class WaitKind { None, GameTime, RealTime, Frame, Until, Routine };

struct RoutineState {
    // What a pass over the routines reads of each comes first, together.
    bool finished = false;
    bool stopped = false;
    bool running = false;
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;  // frame in which the wait began
    double due = 0;          // game or real seconds, by wait kind
    uint64_t sequence = 0;
    Routine::HandleType coro;
    Handle<Component> owner;
    RoutineScheduler* scheduler = nullptr;
    InlineFunction<bool()> until;
    std::weak_ptr<RoutineState> awaited;
};

// A routine's handle: can be asked whether it runs and stopped; stopping a finished one does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// --- awaitables -------------------------------------------------------------------------

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// N seconds of game time; resumes on the first frame on which they have passed (N <= 0: next frame).
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::HandleType h) const;
};

// N seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::HandleType h) const;
};

// Resumes on the next frame.
struct WaitForFrame : WaitBase {
    void await_suspend(Routine::HandleType h) const;
};

// Resumes on the first frame on which the condition holds (checked once a frame).
struct WaitUntil : WaitBase {
    explicit WaitUntil(InlineFunction<bool()> c) : condition(std::move(c)) {}
    // Handed over to the routine's state as it suspends: a wait allocates nothing.
    mutable InlineFunction<bool()> condition;
    void await_suspend(Routine::HandleType h) const;
};

// Resumes once another routine has finished or been stopped.
struct WaitForRoutine : WaitBase {
    explicit WaitForRoutine(RoutineHandle r) : routine(std::move(r)) {}
    RoutineHandle routine;
    void await_suspend(Routine::HandleType h) const;
};

class RoutineScheduler {
public:
    // Room for the routines of a busy level, taken once so that play does not grow the lists.
    explicit RoutineScheduler(const Time& time) : time_(time) {
        routines_.reserve(kWarmRoutines);
        ready_.reserve(kWarmRoutines);
    }
    ~RoutineScheduler();
    RoutineHandle Start(Component& owner, Routine routine);
    // Resumes the routines whose waits are over, in due-time order, then start order.
    void Tick() {
        // Every routine waits on game time that has not come yet: the full pass would stop and
        // resume nothing.
        if (!mustScan_ && time_.time + kClockTolerance < earliestDue_) {
            if (compactDue_) Compact();
            return;
        }
        TickAll();
    }
    void StopAll(const Component& owner);
    void Stop(const std::shared_ptr<RoutineState>& s);
    size_t Count() const { return routines_.size(); }
    const Time& time() const { return time_; }
    // Told by the waits as a routine suspends on one of them.
    void NoteWait(WaitKind kind, double due) {
        if (kind == WaitKind::GameTime) {
            if (due < earliestDue_) earliestDue_ = due;
        } else {
            mustScan_ = true;
        }
    }
    // Told by the runtime as it empties the handles of components: a routine left without its
    // owner is stopped at the next tick, which must look at every routine for it.
    void NoteOwnersGone() {
        mustScan_ = true;
        ++changes_;
        ++ownersGone_;
    }
    // Moves on whenever a routine starts or owners go: StopAll can stop a routine it could not
    // before only after such a change.
    uint64_t Changes() const { return changes_; }
    // Whether a routine not yet finished or stopped belongs to a component on an inactive object
    // or to none (the only ones StopAll can stop while a deactivation runs, as nothing starts on
    // an inactive object).
    bool AnyOwnedByInactiveOrNone() const;

private:
    static constexpr size_t kWarmRoutines = 128;
    // Waits compare clocks that add up float frame times; a tiny tolerance keeps a 0.5 s wait
    // from slipping a whole frame.
    static constexpr double kClockTolerance = 1e-6;
    void TickAll();
    void Resume(RoutineState& s);
    // Whether a wait on real time, a condition or another routine is over (begun before this frame).
    bool ReadySlow(const RoutineState& s) const;
    void Compact();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // This tick's due routines; routines_ keeps them alive until the tick's Compact.
    std::vector<RoutineState*> ready_;
    // Set when a routine finished or was stopped: only then has Compact anything to drop.
    bool compactDue_ = false;
    // A tick need not look at the routines one by one while none can be due: since the last
    // full pass (which saw every owner alive) every wait begun is on game time, due no sooner
    // than earliestDue_, and no owner has gone. Any other wait, or an owner gone, sets mustScan_;
    // earliestDue_ only ever falls between full passes, which work both out afresh.
    bool mustScan_ = true;
    double earliestDue_ = 0;
    uint64_t changes_ = 0;
    // Moves on with every NoteOwnersGone. ownersSeen_: its value when a full pass last found the
    // owner of every routine left alive. A routine starts only on a live owner, so while the two
    // agree every owner is there and the passes need not read each owner's handle.
    uint64_t ownersGone_ = 0;
    uint64_t ownersSeen_ = ~uint64_t{0};
    uint64_t nextSequence_ = 1;
};

}  // namespace engine
