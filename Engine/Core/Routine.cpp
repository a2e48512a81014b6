#include "Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>

#include "Component.h"
#include "GameObject.h"
#include "Log.h"
#include "Runtime.h"
#include "Time.h"

namespace engine {

namespace {
RoutineState& StateOf(Routine::HandleType h) {
    return *h.promise().state;
}

// Parks a routine on a wait of the given kind, due at `due` on the clock the kind reads (game
// time for the waits that only look at a frame, a condition or another routine).
RoutineState& Park(Routine::HandleType h, WaitKind kind, double due) {
    RoutineState& s = StateOf(h);
    s.wait = kind;
    s.waitFrame = s.scheduler->time().frameCount;
    s.due = due;
    s.scheduler->NoteWait(kind, due);
    return s;
}

const Time& ClockOf(Routine::HandleType h) {
    return StateOf(h).scheduler->time();
}
}  // namespace

// Staying suspended at the end keeps the frame alive, so Resume can ask done() and destroy it
// itself.
std::suspend_always Routine::promise_type::final_suspend() noexcept {
    return {};
}

void Routine::promise_type::unhandled_exception() noexcept {
    // The routine ends here; the game goes on. The error names who ran it, so the line leads
    // to the faulty component rather than to the scheduler.
    std::string what = "an exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = std::string("an exception: ") + e.what();
    } catch (...) {
        what = "an exception of an unknown type";
    }
    Component* owner = state ? state->owner.Get() : nullptr;
    GameObject* object = owner ? owner->gameObject() : nullptr;
    if (!object) {
        // No owner left to reach a log through: the process's standard error is all there is.
        std::fprintf(stderr, "[error] a routine ended with %s\n", what.c_str());
        return;
    }
    object->runtime().log().Error(std::string("Routine of ") + owner->TypeName() + " on \"" + object->Path() +
                                  "\" ended with " + what);
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock(); s && s->scheduler) s->scheduler->Stop(s);
}

void WaitForSeconds::await_suspend(Routine::HandleType h) const {
    Park(h, WaitKind::GameTime, ClockOf(h).time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::HandleType h) const {
    Park(h, WaitKind::RealTime, ClockOf(h).realtimeSinceStartup + seconds);
}

void WaitForFrame::await_suspend(Routine::HandleType h) const {
    Park(h, WaitKind::Frame, ClockOf(h).time);
}

void WaitUntil::await_suspend(Routine::HandleType h) const {
    Park(h, WaitKind::Until, ClockOf(h).time).until = std::move(condition);
}

void WaitForRoutine::await_suspend(Routine::HandleType h) const {
    Park(h, WaitKind::Routine, ClockOf(h).time).awaited = routine.State();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (s->coro) {
            s->coro.destroy();
            s->coro = {};
        }
}

const std::shared_ptr<BlockPool>& RoutinePool() {
    // One slab holds the frames of every routine a level keeps going at once.
    static const std::shared_ptr<BlockPool> pool = std::make_shared<BlockPool>(64 * 1024);
    return pool;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    GameObject* obj = owner.gameObject();
    auto coro = routine.Release();
    if (!coro) return {};
    if (!obj || !obj->activeInHierarchy() || owner.IsDestroyed()) {
        coro.destroy();
        owner.log().Error(std::string("Cannot start a routine on inactive object \"") +
                          (obj ? obj->Path() : "?") + "\" (" + owner.TypeName() + ")");
        return {};
    }
    auto s = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>(RoutinePool()));
    s->coro = coro;
    s->owner.Reset(&owner);
    s->scheduler = this;
    s->sequence = nextSequence_++;
    ++changes_;
    coro.promise().state = s.get();
    routines_.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (!s.coro || s.stopped || s.finished) return;
    s.running = true;
    s.wait = WaitKind::None;
    s.until = nullptr;
    s.coro.resume();
    s.running = false;
    if (s.coro && s.coro.done()) {
        s.finished = true;
        compactDue_ = true;
        s.coro.destroy();
        s.coro = {};
    } else if (s.stopped && s.coro) {
        s.coro.destroy();
        s.coro = {};
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (s->finished || s->stopped) return;
    s->stopped = true;
    compactDue_ = true;
    // A routine that is on the stack right now is destroyed when it next suspends.
    if (!s->running && s->coro) {
        s->coro.destroy();
        s->coro = {};
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Called for every component switched off: the scan only reads, and a state is held (Stop
    // may run a routine's destructors, which may start others and so grow the list) only to stop it.
    for (size_t i = 0; i < routines_.size(); ++i) {
        const RoutineState& s = *routines_[i];
        if (s.finished || s.stopped) continue;  // Stop would do nothing
        if (s.owner.Get() == &owner || !s.owner) {
            std::shared_ptr<RoutineState> held = routines_[i];
            Stop(held);
        }
    }
}

bool RoutineScheduler::AnyOwnedByInactiveOrNone() const {
    for (const auto& s : routines_) {
        if (s->finished || s->stopped) continue;
        const Component* owner = s->owner.Get();
        if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

bool RoutineScheduler::ReadySlow(const RoutineState& s) const {
    switch (s.wait) {
        case WaitKind::RealTime:
            return time_.realtimeSinceStartup + kClockTolerance >= s.due;
        case WaitKind::Until:
            return !s.until || s.until();
        case WaitKind::Routine: {
            auto a = s.awaited.lock();
            return !a || a->finished || a->stopped;
        }
        case WaitKind::GameTime:
        case WaitKind::Frame:
        case WaitKind::None:
            break;
    }
    return false;
}

void RoutineScheduler::TickAll() {
    mustScan_ = false;
    earliestDue_ = std::numeric_limits<double>::infinity();
    // A member list, and a plain sort (the order is total), so a steady frame allocates nothing.
    std::vector<RoutineState*>& ready = ready_;
    ready.clear();
    const uint64_t goneBefore = ownersGone_;
    bool ownersAllSeen = true;
    for (auto& held : routines_) {
        RoutineState& s = *held;
        if (s.finished || s.stopped) continue;
        if (s.running) {
            ownersAllSeen = false;  // its owner is looked at by a later pass
            continue;
        }
        if (ownersGone_ != ownersSeen_ && !s.owner) {
            Stop(held);
            continue;
        }
        // Due? Game time and frame waits, most of them, are answered here.
        bool due = false;
        if (s.waitFrame < time_.frameCount) {
            if (s.wait == WaitKind::GameTime)
                due = time_.time + kClockTolerance >= s.due;
            else
                due = s.wait == WaitKind::Frame || ReadySlow(s);
        }
        if (due)
            ready.push_back(&s);
        else if (s.wait != WaitKind::None)  // a routine parked on no wait of ours never resumes
            NoteWait(s.wait, s.due);
    }
    // Every routine left unstopped has its owner now, unless one went during the pass.
    if (ownersAllSeen && ownersGone_ == goneBefore) ownersSeen_ = goneBefore;
    if (ready.size() > 1)
        std::sort(ready.begin(), ready.end(), [](const RoutineState* a, const RoutineState* b) {
            if (a->due != b->due) return a->due < b->due;
            return a->sequence < b->sequence;
        });
    // Routines started meanwhile only grow routines_; the states listed here stay where they are.
    // Those resumed tell their next wait as they park on it.
    for (RoutineState* s : ready) {
        if (!s->stopped && !s->finished && (ownersGone_ == ownersSeen_ || s->owner))
            Resume(*s);
        else if (!s->stopped && !s->finished)
            mustScan_ = true;  // due but ownerless: the next pass stops it
    }
    ready.clear();
    Compact();
}

void RoutineScheduler::Compact() {
    if (!compactDue_) return;
    compactDue_ = false;
    std::erase_if(routines_, [](const auto& s) { return (s->finished || s->stopped) && !s->running; });
    // One still on the stack stays listed, to be dropped at a later tick.
    for (const auto& s : routines_)
        if (s->finished || s->stopped) compactDue_ = true;
}

}  // namespace engine
