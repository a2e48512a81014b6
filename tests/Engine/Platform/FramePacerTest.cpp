// The frame pacer on a made-up clock: what it asks to sleep for given when presents return.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Platform/FramePacer.h"

using engine::FramePacer;

namespace {

struct PacingCase {
    const char* name;
    double displayHz;
    double work;           // seconds from the end of one frame's sleep to its present returning
    double oversleep;      // how much later than asked the sleep ends
    double expectedSleep;  // asked for from the second frame on
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, SleepsOffWhatIsLeftOfTheDisplayPeriod) {
    const PacingCase& c = GetParam();
    FramePacer pacer(c.displayHz);
    double now = 100;
    EXPECT_EQ(pacer.AfterPresent(now), 0) << "the first frame has nothing to measure against";
    double slept = 0;
    for (int frame = 0; frame < 120; ++frame) {
        double wake = now + slept + (slept > 0 ? c.oversleep : 0);
        now = wake + c.work;
        slept = pacer.AfterPresent(now);
        if (frame > 0) {
            EXPECT_NEAR(slept, c.expectedSleep, 1e-9) << "frame " << frame;
        }
    }
}

constexpr double k60 = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(Frames, Pacing,
                         ::testing::Values(
                             // A present that returns at once (software renderer, or no vsync): 8 ms of work.
                             PacingCase{"unpaced", 60, 0.008, 0, k60 - 0.008},
                             // A display that reports no rate is taken as 60 Hz.
                             PacingCase{"unknown_rate", 0, 0.008, 0, k60 - 0.008},
                             PacingCase{"fast_display", 120, 0.004, 0, 1.0 / 120 - 0.004},
                             // Real vsync: every present already returns a period after the last.
                             PacingCase{"real_vsync", 60, k60, 0, 0},
                             // Within half a millisecond is the display's jitter, not worth a sleep.
                             PacingCase{"nearly_a_period", 60, k60 - 0.0003, 0, 0},
                             // Frames slower than the display are never held back.
                             PacingCase{"slow_frames", 60, 0.030, 0, 0},
                             // A sleep that ends a millisecond late is made up by the next one.
                             PacingCase{"late_wakeups", 60, 0.008, 0.001, k60 - 0.008 - 0.001}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pacing, AFrameThatRanLongStartsTheCountAfresh) {
    FramePacer pacer(60);
    EXPECT_EQ(pacer.AfterPresent(0), 0);
    EXPECT_EQ(pacer.AfterPresent(0.050), 0) << "a long frame sleeps nothing";
    // The next short frame is measured from the long one, not from a schedule it fell behind.
    EXPECT_NEAR(pacer.AfterPresent(0.055), k60 - 0.005, 1e-9);
}

}  // namespace
