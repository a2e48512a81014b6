// A steady frame of every level allocates nothing, idle and with the character running right:
// global operator new and delete are replaced in this executable only, and count what the test
// thread asks for while counting is on. It is a count, not a time. Frames with an event (an
// object switched on or off, a line logged) and the frame after one (the Starts of what was
// switched on) are not steady and are left out.
//
// FAKEOUT_ALLOC_TRACE=1 prints the call stacks of the allocations of a failing case, once
// per distinct stack (addresses: `addr2line -f -C -i -e frame_alloc_tests` names them).
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/BlockPool.h"
#include "Engine/Core/InlineFunction.h"
#include "Engine/Input/Input.h"
#include "Game/Scripts/Global/Levels.h"
#include "Support/Harness.h"

namespace {

thread_local bool counting = false;
thread_local bool tracing = false;
thread_local long allocations = 0;
thread_local bool inTrace = false;

// Fixed storage: the tracer itself must not allocate.
constexpr int kTraceDepth = 14;
constexpr int kMaxStacks = 256;
struct Stack {
    void* frames[kTraceDepth];
    int depth;
    long count;
};
Stack stacks[kMaxStacks];
int stackCount = 0;

void Record() {
    inTrace = true;
    Stack s{};
    s.depth = backtrace(s.frames, kTraceDepth);
    inTrace = false;
    for (int i = 0; i < stackCount; ++i)
        if (stacks[i].depth == s.depth && std::equal(s.frames, s.frames + s.depth, stacks[i].frames)) {
            ++stacks[i].count;
            return;
        }
    if (stackCount < kMaxStacks) {
        s.count = 1;
        stacks[stackCount++] = s;
    }
}

void PrintStacks() {
    for (int i = 0; i < stackCount; ++i) {
        std::fprintf(stderr, "--- %ld allocations from:\n", stacks[i].count);
        backtrace_symbols_fd(stacks[i].frames, stacks[i].depth, 2);
    }
    stackCount = 0;
}

void Counted() {
    if (!counting || inTrace) return;
    ++allocations;
    if (tracing) Record();
}

void* Allocate(std::size_t n) {
    Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t al) {
    Counted();
    std::size_t a = static_cast<std::size_t>(al);
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t al) {
    return AllocateAligned(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return AllocateAligned(n, al);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using fakeout::test::Harness;

constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 120;

// The level list as the first scene holds it.
std::vector<std::string> LevelList() {
    Harness h;
    if (!h.Load("Boot")) return {};
    auto* o = h.Tagged("Levels");
    auto* levels = o ? o->GetComponent<fakeout::Levels>() : nullptr;
    return levels ? levels->scenes : std::vector<std::string>{};
}

// What a frame changed that is an event rather than steady play: objects switched on or off
// (a coin taken, a death, an effect shown, one picture swapped for another) or a line logged.
struct Events {
    size_t activeObjects = 0;
    size_t activeHash = 0;  // which objects, so that one switched off as another goes on shows
    size_t logLines = 0;
    bool operator==(const Events&) const = default;
};
Events Snapshot(Harness& h) {
    Events e;
    h.rt().ForEachActiveObject([&](engine::GameObject& o) {
        ++e.activeObjects;
        e.activeHash = e.activeHash * 1000003u ^ reinterpret_cast<std::uintptr_t>(&o);
    });
    e.logLines = h.log().Entries().size();
    return e;
}

struct Count {
    long allocations = 0;
    int steadyFrames = 0;
};

// Counts the allocations of the frames that had no event; frames with one are left out.
Count CountSteadyFrames(Harness& h, const std::string& what) {
    Count out;
    tracing = std::getenv("FAKEOUT_ALLOC_TRACE") != nullptr;
    bool lastWasEvent = false;
    for (int i = 0; i < kCountedFrames; ++i) {
        const Events before = Snapshot(h);
        const int stacksBefore = stackCount;
        allocations = 0;
        counting = true;
        h.Frames(1);
        counting = false;
        // The frame after an event runs the Starts of what it switched on: part of the event.
        const bool event = !(Snapshot(h) == before);
        const bool afterEvent = std::exchange(lastWasEvent, event);
        if (event || afterEvent) {
            stackCount = stacksBefore;  // the stacks first seen in an event frame are not reported
            continue;
        }
        ++out.steadyFrames;
        out.allocations += allocations;
    }
    if (tracing && out.allocations) {
        std::fprintf(stderr, "=== %s\n", what.c_str());
        PrintStacks();
    }
    stackCount = 0;
    return out;
}

TEST(SteadyFrame, EveryLevelAllocatesNothingIdleOrRunning) {
    std::vector<std::string> levels = LevelList();
    ASSERT_FALSE(levels.empty()) << "the first scene lists no levels";
    for (const std::string& level : levels) {
        for (float axis : {0.0f, 1.0f}) {
            const char* how = axis == 0 ? "idle" : "running right";
            Harness h;
            ASSERT_TRUE(h.Load("Boot"));
            h.Seconds(0.3);
            ASSERT_TRUE(h.Load(level)) << level;
            engine::Input(h.rt()).InjectAction("Move", engine::InputPhase::Performed, {axis, 0});
            h.Frames(kWarmUpFrames);
            ASSERT_EQ(h.rt().ActiveSceneName(), level) << level << " " << how << ": the level was left";
            const Count c = CountSteadyFrames(h, level + " " + how);
            EXPECT_EQ(c.allocations, 0)
                << level << " " << how << ": heap allocations over " << c.steadyFrames << " steady frames";
            EXPECT_GE(c.steadyFrames, kCountedFrames / 2) << level << " " << how << ": too few steady frames";
        }
    }
}

// The pieces steady frames rely on, counted on their own.
TEST(SteadyFrame, PoolGivesSizesNotSeenBeforeFromItsSlab) {
    engine::BlockPool pool(4096);
    pool.Give(pool.Take(16), 16);  // the slab is taken here
    allocations = 0;
    counting = true;
    void* a = pool.Take(40);
    void* b = pool.Take(300);
    void* c = pool.Take(1000);
    pool.Give(b, 300);
    void* again = pool.Take(290);  // the same size class
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(again, b);
    EXPECT_NE(a, c);
    pool.Give(a, 40);
    pool.Give(again, 290);
    pool.Give(c, 1000);
}

TEST(SteadyFrame, CallbacksKeepTheirCapturesInline) {
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    int calls = 0;
    allocations = 0;
    counting = true;
    {
        engine::InlineFunction<void()> f([first, second, &calls] { calls += *first + *second; });
        engine::InlineFunction<void()> moved = std::move(f);
        moved();
        EXPECT_FALSE(f);
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(first.use_count(), 1) << "the captures are released once";
}

}  // namespace
