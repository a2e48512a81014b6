// The time component runs the level slow or fast, setting the scale again every running frame.
#include <gtest/gtest.h>

#include <string>

#include "Game/Scripts/Interact/TimeControl.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// The flags go in as the JSON words true and false, so they reach the component as scene fields
// before its first frame.
std::string Scene(bool slow, bool fast) {
    return SceneJson(
        std::string(R"([{"name": "Clock", "components": [{"type": "TimeControl", "timeSlow": )") +
        (slow ? "true" : "false") + R"(, "timeFast": )" + (fast ? "true" : "false") + "}]}]");
}

TEST(TimeControl, FlagsGiveTheScaleAndSlowWinsOverFast) {
    struct Case {
        bool slow, fast;
        float scale;
    };
    // The third case sets both flags and expects 0.5, which proves that slow wins; the last sets
    // neither and expects the normal 1.
    for (const Case& c :
         {Case{true, false, 0.5f}, Case{false, true, 2}, Case{true, true, 0.5f}, Case{false, false, 1}}) {
        SCOPED_TRACE(std::string("slow ") + (c.slow ? "on" : "off") + ", fast " + (c.fast ? "on" : "off"));
        Harness h;
        h.LoadText(Scene(c.slow, c.fast));
        h.Frames(3);
        EXPECT_FLOAT_EQ(h.rt().timeScale(), c.scale);
        // A frame lasts 1/60 s of real time, so scale 0.5 gives a delta near 0.0083 and scale 2
        // one near 0.0333.
        EXPECT_NEAR(h.rt().time().deltaTime, c.scale / 60.0f, 1e-6f) << "the frames run at that speed";
    }
}

TEST(TimeControl, AResumeAtOneIsOverriddenOnTheNextFrame) {
    Harness h;
    h.LoadText(Scene(false, true));
    h.Frames(2);
    h.rt().SetTimeScale(1);
    // One frame must bring back 2; a component that set the scale only at its start would leave 1
    // here.
    h.Frames(1);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 2);
}

TEST(TimeControl, APausedGameStaysPausedUntilResumed) {
    Harness h;
    h.LoadText(Scene(true, false));
    h.Frames(2);
    h.rt().SetTimeScale(0);
    const double clock = h.rt().time().time;
    h.Seconds(1);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 0);
    // Exact equality holds because a frame at scale 0 adds nothing to the clock.
    EXPECT_EQ(h.rt().time().time, clock);
    h.rt().SetTimeScale(1);
    h.Frames(1);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.5f);
}

}  // namespace
