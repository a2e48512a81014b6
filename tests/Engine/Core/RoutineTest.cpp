/*
 * Tests the routines, coroutines that a component starts and the runtime resumes frame by frame,
 * and the clock they wait on. CoreTestTimer offers small routines that append a word to its events
 * list at each step. A test starts some of them, moves the harness on by frames or seconds and
 * compares the list, which shows order, timing and what did not run. StartRoutine already runs a
 * routine to its first wait; everything after that needs a frame. The handles it returns tell
 * whether a routine is still running, and the scheduler's count shows whether ended ones have left
 * it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestComponents.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Starts timed routines on request and notes when each step is reached.
class CoreTestTimer : public engine::Component {
    ENGINE_COMPONENT(CoreTestTimer)
public:
    std::vector<std::string> events;
    // Real time of the last resumption in WaitGame, so that a test can measure how long a wait in
    // game time lasted on the real clock. -1 means none has resumed yet.
    double resumedAt = -1;

    // The name is taken by value because it is used after the wait. A reference would point to the
    // caller's temporary string, which is gone once StartRoutine's statement ends.
    engine::Routine WaitGame(float seconds, std::string name) {
        co_await engine::WaitForSeconds(seconds);
        resumedAt = runtime().time().realtimeSinceStartup;
        events.push_back(name);
    }
    engine::Routine WaitReal(float seconds) {
        co_await engine::WaitForSecondsRealtime(seconds);
        events.push_back("real");
    }
    engine::Routine Steps() {
        events.push_back("step0");
        co_await engine::WaitForFrame();
        events.push_back("step1");
        // A wait of zero seconds still gives up control, so step2 comes a frame after step1 and
        // not together with it.
        co_await engine::WaitForSeconds(0);
        events.push_back("step2");
    }
    engine::Routine DeactivateSelf() {
        co_await engine::WaitForFrame();
        gameObject()->SetActive(false);
        events.push_back("after-deactivate");  // still runs: the routine is on the stack
        // This wait is where the deactivation takes effect: the routine is suspended here and not
        // resumed.
        co_await engine::WaitForFrame();
        events.push_back("never");
    }
    // With framesFirst 0 the exception is thrown before the first wait, so inside StartRoutine;
    // otherwise it comes out of a later frame's resumption. The int thrown when standard is false
    // has no what() text to report.
    engine::Routine Throws(int framesFirst, bool standard) {
        for (int i = 0; i < framesFirst; ++i) co_await engine::WaitForFrame();
        if (standard) throw std::runtime_error("the door is gone");
        throw 42;
    }
    engine::Routine Waiter(engine::RoutineHandle other) {
        co_await engine::WaitForRoutine(other);
        events.push_back("other-finished");
    }
};
ENGINE_REGISTER_COMPONENT(CoreTestTimer);

const char* kTimer = R"([{"name": "T", "components": [{"type": "CoreTestTimer"}]}])";

// The returned pointer belongs to the loaded scene and is valid only while the harness and the
// component live. One frame runs first, so tests begin with an object that has already been
// through a frame.
CoreTestTimer* MakeTimer(Harness& h) {
    h.LoadText(SceneJson(kTimer));
    h.Frames(1);
    return h.Find("T")->GetComponent<CoreTestTimer>();
}

struct ScaleCase {
    float scale;
    // One game second divided by the scale: at 0.5 it takes 2 real seconds, at 2 it takes 0.5.
    double realSecondsForOne;
};

class RoutineTimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineTimeScale, GameTimeWaitFollowsTheTimeScale) {
    Harness h;
    h.SetFrameTime(0.02);
    auto* t = MakeTimer(h);
    h.rt().SetTimeScale(GetParam().scale);
    double start = h.rt().time().realtimeSinceStartup;
    t->StartRoutine(t->WaitGame(1.0f, "done"));
    // The extra 0.1 s is five frames of 0.02 s, room for a wait that ends on the frame after its
    // due time.
    h.Seconds(GetParam().realSecondsForOne + 0.1);
    ASSERT_EQ(t->events.size(), 1u);
    // A wait can end only on a frame, so it may be up to 0.02 s late; the last thousandth allows
    // for rounding.
    EXPECT_NEAR(t->resumedAt - start, GetParam().realSecondsForOne, 0.021);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 1.0}, ScaleCase{0.5f, 2.0}, ScaleCase{2.0f, 0.5}));

TEST(Routine, StandsStillAtTimeScaleZeroButRealTimeWaitsGoOn) {
    Harness h;
    auto* t = MakeTimer(h);
    h.rt().SetTimeScale(0);
    t->StartRoutine(t->WaitGame(0.1f, "game"));
    t->StartRoutine(t->WaitReal(0.1f));
    h.Seconds(1.0);
    EXPECT_EQ(t->events, (std::vector<std::string>{"real"}));
    h.rt().SetTimeScale(1);
    // The stopped clock added nothing to the 0.1 s wait during that whole second, so it still
    // needs its time now that the scale is 1 again.
    h.Seconds(0.2);
    EXPECT_EQ(t->events, (std::vector<std::string>{"real", "game"}));
}

TEST(Routine, RunsSynchronouslyToItsFirstWaitAndZeroWaitsTakeAFrame) {
    Harness h;
    auto* t = MakeTimer(h);
    t->StartRoutine(t->Steps());
    EXPECT_EQ(t->events, (std::vector<std::string>{"step0"}));
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"step0", "step1"}));
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"step0", "step1", "step2"}));
}

TEST(Routine, DueInTheSameFrameResumeByDueTimeThenStartOrder) {
    Harness h;
    // One frame of 0.5 s passes both due times, 0.2 and 0.3, at once. The order within the frame
    // then has to come from the scheduler and not from the frames. "late" is started first to show
    // that start order decides only between equal times.
    h.SetFrameTime(0.5);
    auto* t = MakeTimer(h);
    t->StartRoutine(t->WaitGame(0.3f, "late"));
    t->StartRoutine(t->WaitGame(0.2f, "early"));
    t->StartRoutine(t->WaitGame(0.2f, "early-second"));
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"early", "early-second", "late"}));
}

TEST(Routine, DiesWithItsObjectsActivityNotWithTheComponentsEnabledFlag) {
    Harness h;
    auto* t = MakeTimer(h);
    auto r1 = t->StartRoutine(t->WaitGame(0.1f, "disabled-but-runs"));
    t->SetEnabled(false);
    h.Seconds(0.2);
    EXPECT_EQ(t->events, (std::vector<std::string>{"disabled-but-runs"}));
    t->SetEnabled(true);

    auto r2 = t->StartRoutine(t->WaitGame(0.1f, "killed"));
    EXPECT_TRUE(r2.IsRunning());
    t->gameObject()->SetActive(false);
    // Checked before any frame runs: the routine ends within SetActive(false), not at the next
    // tick.
    EXPECT_FALSE(r2.IsRunning());
    t->gameObject()->SetActive(true);
    // Well past the 0.1 s wait, so a routine brought back to life by switching the object on again
    // would have added its word.
    h.Seconds(0.3);
    EXPECT_EQ(t->events, (std::vector<std::string>{"disabled-but-runs"}));
}

// Owners going (a component, an object) end their routines; the passes after that read the
// others' owners again and go on with them on time.
TEST(Routine, RoutinesOfOwnersDestroyedInPlayEndAndTheOthersGoOn) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "its object goes" : "the component goes");
        Harness h;
        h.LoadText(SceneJson(R"([{"name": "T", "components": [{"type": "CoreTestTimer"}]},
                                 {"name": "U", "components": [{"type": "CoreTestTimer"}]}])"));
        h.Frames(1);
        auto* t = h.Find("T")->GetComponent<CoreTestTimer>();
        auto* u = h.Find("U")->GetComponent<CoreTestTimer>();
        engine::RoutineScheduler& routines = h.rt().routines();
        // The runtime may have routines of its own, so counts are compared with this starting
        // value and not with zero.
        const size_t base = routines.Count();
        // The two routines cover both kinds of wait at the moment of destruction: this one has
        // moved on to its second wait by then, the other is still in its first.
        auto gone = t->StartRoutine(t->Steps());
        auto goneLater = t->StartRoutine(t->WaitGame(0.1f, "never"));
        auto steps = u->StartRoutine(u->Steps());
        auto timed = u->StartRoutine(u->WaitGame(0.1f, "timed"));
        h.Frames(1);  // a pass that sees every owner
        if (wholeObject)
            h.rt().Destroy(h.Find("T"));
        else
            h.rt().Destroy(t);
        h.Frames(1);  // destroyed at the end of this frame
        EXPECT_FALSE(gone.IsRunning());
        EXPECT_FALSE(goneLater.IsRunning());
        // The frame in which the other owner is destroyed still counts: step1 came in the first
        // frame and step2 in this one, with no frame lost.
        EXPECT_EQ(u->events, (std::vector<std::string>{"step0", "step1", "step2"}));
        h.Seconds(0.2);
        EXPECT_EQ(u->events, (std::vector<std::string>{"step0", "step1", "step2", "timed"}));
        EXPECT_FALSE(timed.IsRunning());
        EXPECT_EQ(routines.Count(), base);
        // A routine started after the clean-up must be scheduled as usual, so the remaining owner
        // is still known.
        auto again = u->StartRoutine(u->WaitGame(0.05f, "again"));
        h.Seconds(0.1);
        EXPECT_EQ(u->events.back(), "again");
    }
}

TEST(Routine, DeactivatingItsOwnObjectFromInsideEndsIt) {
    Harness h;
    auto* t = MakeTimer(h);
    auto r = t->StartRoutine(t->DeactivateSelf());
    // The first frame resumes the routine, which then switches its object off. The other two would
    // be enough to reach "never" if it were still alive.
    h.Frames(3);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(t->events, (std::vector<std::string>{"after-deactivate"}));
}

TEST(Routine, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    Harness h;
    auto* t = MakeTimer(h);
    t->gameObject()->SetActive(false);
    auto r = t->StartRoutine(t->WaitGame(0, "x"));
    // The caller still gets a handle that can be asked; it just reports that nothing is running.
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(h.log().Contains("Cannot start a routine", engine::LogLevel::Error));
}

struct ThrowCase {
    int framesFirst;
    bool standard;
    const char* line;
};

// An exception ends only its routine, and the error line names the component and its object.
TEST(Routine, AnExceptionEndsTheRoutineWithAnErrorLineNamingItsOwner) {
    const ThrowCase cases[] = {
        {0, true, "Routine of CoreTestTimer on \"T\" ended with an exception: the door is gone"},
        {2, true, "Routine of CoreTestTimer on \"T\" ended with an exception: the door is gone"},
        {1, false, "Routine of CoreTestTimer on \"T\" ended with an exception of an unknown type"},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        auto* t = MakeTimer(h);
        auto thrower = t->StartRoutine(t->Throws(c.framesFirst, c.standard));
        auto other = t->StartRoutine(t->WaitGame(0.1f, "other"));
        // One frame more than the routine waits for. With framesFirst 2 it throws in the second of
        // three frames; with 0 it has already thrown in StartRoutine.
        h.Frames(c.framesFirst + 1);
        EXPECT_FALSE(thrower.IsRunning());
        EXPECT_TRUE(h.log().Contains(c.line, engine::LogLevel::Error));
        // The exception is reported once, and the ended routine is not resumed in a way that would
        // log it again.
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
        h.Frames(10);
        EXPECT_EQ(t->events, (std::vector<std::string>{"other"}));
    }
}

TEST(Routine, StopAndWaitForAnother) {
    Harness h;
    auto* t = MakeTimer(h);
    auto slow = t->StartRoutine(t->WaitGame(10, "slow"));
    // The waiter gets slow's handle by value, so it keeps its own handle while it is suspended.
    t->StartRoutine(t->Waiter(slow));
    h.Frames(2);
    EXPECT_TRUE(t->events.empty());
    // Being stopped counts as finished for whoever waits: slow never adds its own word, yet the
    // waiter goes on.
    slow.Stop();
    slow.Stop();  // stopping twice does nothing
    h.Frames(2);
    EXPECT_EQ(t->events, (std::vector<std::string>{"other-finished"}));
    auto fast = t->StartRoutine(t->WaitGame(0, "fast"));
    h.Frames(2);
    fast.Stop();  // finished: nothing happens
    t->StopAllRoutines();
    EXPECT_FALSE(fast.IsRunning());
}

TEST(Time, FrameTimeIsCappedAndScaledAndFixedStepsFollowTheScale) {
    Harness h;
    MakeTimer(h);
    h.rt().Frame(1.0);
    // A frame of a whole second is cut to a third of a second before the game sees it.
    EXPECT_FLOAT_EQ(h.rt().time().deltaTime, 1.0f / 3.0f);
    h.rt().SetTimeScale(0);
    h.rt().Frame(0.1);
    EXPECT_EQ(h.rt().time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(h.rt().time().unscaledDeltaTime, 0.1f);
    double fixedBefore = h.rt().time().fixedTime;
    h.rt().Frame(0.1);
    EXPECT_EQ(h.rt().time().fixedTime, fixedBefore) << "no physics steps at time scale 0";
    h.rt().SetTimeScale(2);
    fixedBefore = h.rt().time().fixedTime;
    // The step length stays the same and the number of steps follows the scale: 0.1 s at scale 2
    // is 0.2 s of game time, so ten steps and not five.
    h.rt().Frame(0.1);
    EXPECT_NEAR(h.rt().time().fixedTime - fixedBefore, 0.2, 1e-6) << "ten steps of 0.02 s";
}

}  // namespace

namespace {

TEST(Routine, FinishedAndStoppedRoutinesLeaveTheListAndTheOthersGoOn) {
    Harness h;
    auto* t = MakeTimer(h);
    engine::RoutineScheduler& routines = h.rt().routines();
    const size_t base = routines.Count();
    auto soon = t->StartRoutine(t->WaitGame(0.05f, "soon"));
    auto never = t->StartRoutine(t->WaitGame(10, "never"));
    t->StartRoutine(t->Steps());
    // Started last, so it resumes after Steps in the coming frame and then switches off the object
    // that owns all four routines.
    t->StartRoutine(t->DeactivateSelf());
    ASSERT_EQ(routines.Count(), base + 4);

    never.Stop();  // between two ticks
    h.Frames(1);
    // Three ways out of the list in one frame: stopped by handle before the tick, ended by the
    // deactivation while waiting, and ended by it while running.
    EXPECT_EQ(routines.Count(), base) << "the stopped one and those the deactivation ended are gone";
    EXPECT_FALSE(never.IsRunning());
    EXPECT_FALSE(soon.IsRunning()) << "the deactivation stopped every routine of the object";

    t->gameObject()->SetActive(true);
    h.log().Clear();
    // The steps run so far have left words in the list, which would spoil the exact comparisons
    // below.
    t->events.clear();
    auto first = t->StartRoutine(t->WaitGame(0, "first"));
    auto later = t->StartRoutine(t->WaitGame(0.1f, "later"));
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(later.IsRunning()) << "a routine ending beside another leaves that one waiting";
    h.Seconds(0.2);
    EXPECT_EQ(t->events, (std::vector<std::string>{"first", "later"}));
    EXPECT_EQ(routines.Count(), base);
}

}  // namespace

namespace {

// Ticks on which nothing is due are cheap; a wait begun between ticks, of any kind, must still
// be seen on time, and a routine stopped or resumed must not hide the next one due.
TEST(Routine, WaitsBegunWhileOthersWaitLongAreStillSeenOnTime) {
    Harness h;
    h.SetFrameTime(0.1);
    auto* t = MakeTimer(h);
    // Its due time lies ten seconds ahead. A scheduler that skips ticks until the earliest due
    // time must move that time forward whenever a shorter wait begins.
    auto far = t->StartRoutine(t->WaitGame(10, "far"));
    h.Frames(3);
    EXPECT_TRUE(t->events.empty());

    // Due after 0.15 s with frames of 0.1 s: not yet at 0.1, but at 0.2, hence the second frame.
    t->StartRoutine(t->WaitGame(0.15f, "soon"));
    h.Frames(1);
    EXPECT_TRUE(t->events.empty());
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"soon"}));

    t->StartRoutine(t->Steps());
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"soon", "step0", "step1"}));
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"soon", "step0", "step1", "step2"}));

    t->events.clear();
    bool open = false;
    // The lambda has to stay alive while its routine runs. The coroutine reaches open and t
    // through the lambda object, which is not copied into it, so calling a temporary lambda here
    // would leave it with dangling captures.
    auto gate = [&]() -> engine::Routine {
        co_await engine::WaitUntil([&] { return open; });
        t->events.push_back("gate");
    };
    t->StartRoutine(gate());
    // A condition has no due time, so it has to be asked on each tick even while the only timed
    // wait is far off.
    h.Frames(2);
    EXPECT_TRUE(t->events.empty());
    open = true;
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"gate"}));

    // The earliest wait stopped: the one after it still resumes at its own time.
    t->events.clear();
    // Due at 0.25 and 0.45 s. One frame before the stop and three after make 0.4 s, past the first
    // time but short of the second; the fifth frame reaches 0.5.
    auto first = t->StartRoutine(t->WaitGame(0.25f, "first"));
    t->StartRoutine(t->WaitGame(0.45f, "second"));
    h.Frames(1);
    first.Stop();
    h.Frames(3);
    EXPECT_TRUE(t->events.empty());
    h.Frames(1);
    EXPECT_EQ(t->events, (std::vector<std::string>{"second"}));
    // Fifteen frames of 0.1 s have passed, 1.5 of its 10 seconds, so it must still be waiting.
    EXPECT_TRUE(far.IsRunning());

    h.rt().Destroy(t);
    h.Frames(1);
    EXPECT_FALSE(far.IsRunning()) << "a routine ends with its component, whatever it waits for";
}

}  // namespace

namespace {

// Switched off, it switches its object on again once; switched on, it starts a routine on the
// object's timer. A switch-off that reaches the timer afterwards must still end that routine.
class CoreTestReviver : public engine::Component {
    ENGINE_COMPONENT(CoreTestReviver)
public:
    // Set by the test after loading, so the OnEnable calls during loading start nothing.
    bool reviveOnce = false;
    engine::RoutineHandle started;
    void OnEnable() override {
        if (auto* timer = gameObject()->GetComponent<CoreTestTimer>(); timer && reviveOnce)
            started = timer->StartRoutine(timer->WaitGame(10, "revived"));
    }
    void OnDisable() override {
        if (!reviveOnce) return;
        // The flag is cleared only after this call, because SetActive(true) runs OnEnable from
        // inside it and that must still find the flag set. Once cleared, later switch-offs return
        // early and the object can stay off.
        gameObject()->SetActive(true);
        reviveOnce = false;
    }
};
ENGINE_REGISTER_COMPONENT(CoreTestReviver);

TEST(Routine, ARoutineStartedWhileItsObjectIsSwitchedOffEndsWithTheRestOfTheSwitchOff) {
    Harness h;
    // The reviver stands before the timer so that its OnDisable comes first. The timer's own
    // switch-off is then still to come when the new routine starts.
    h.LoadText(SceneJson(
        R"([{"name": "T", "components": [{"type": "CoreTestReviver"}, {"type": "CoreTestTimer"}]}])"));
    h.Frames(1);
    auto* reviver = h.Find("T")->GetComponent<CoreTestReviver>();
    reviver->reviveOnce = true;
    h.Find("T")->SetActive(false);  // no routine runs as it begins
    ASSERT_TRUE(h.Find("T")->activeInHierarchy()) << "switched on again from inside";
    // An expired state would mean that no routine was ever started, and the next check would then
    // pass without proving anything.
    ASSERT_FALSE(reviver->started.State().expired()) << "the revived object started one";
    EXPECT_FALSE(reviver->started.IsRunning()) << "the timer's switch-off still came and ended it";
}

}  // namespace
