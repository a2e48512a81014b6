// The tilt platform follows the phone's sideways tilt and swings back upright when it is level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/Input/Input.h"
#include "Game/Scripts/Interact/TiltRotation.h"
#include "Support/Harness.h"

using fakeout::TiltRotation;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// The plank starts turned on all three axes, so a leftover x or y rotation would show, and 12 is
// none of the angles expected below.
const std::string kScene =
    SceneJson(R"([{"name": "Plank", "rotation": [10, 20, 12], "components": [{"type": "TiltRotation"}]}])");

float Angle(Harness& h) {
    return h.Find("Plank")->transform().localEulerAngles().z;
}

TEST(TiltRotation, TiltSetsTheTurnAtOnceClampedAndClockwiseForARightTilt) {
    struct Case {
        float x;
        float degrees;
    };
    // x exactly at the threshold turns the plank rather than swinging it back.
    for (const Case& c : {Case{0.5f, -15}, Case{1, -30}, Case{2.5f, -30}, Case{-0.5f, 15}, Case{-1.4f, 30},
                          Case{0.1f, -3}, Case{-0.1f, 3}}) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        Harness h;
        h.LoadText(kScene);
        engine::Input(h.rt()).InjectAcceleration({c.x, -0.8f, 0});
        h.Frames(1);
        // The angle is -30 times x, with x held between -1 and 1: 0.5 gives -15, while 2.5 gives
        // -30 and not -75.
        EXPECT_NEAR(Angle(h), c.degrees, 1e-4f);
        const engine::Vec3 e = h.Find("Plank")->transform().localEulerAngles();
        EXPECT_EQ(e.x, 0) << "any other rotation is replaced";
        EXPECT_EQ(e.y, 0);
    }
}

TEST(TiltRotation, ALevelPhoneSwingsThePlankBackUprightByFiveTimesTheFrameTime) {
    Harness h;
    h.LoadText(kScene);
    engine::Input(h.rt()).InjectAcceleration({1, -0.5f, 0});
    h.Frames(1);
    ASSERT_NEAR(Angle(h), -30, 1e-4f);
    // 0.09 is just under the threshold of 0.1, so it counts as level instead of turning the plank
    // to -2.7.
    engine::Input(h.rt()).InjectAcceleration({0.09f, -1, 0});
    h.Frames(1);
    // One normalised interpolation step of the two rotations by 5/60 of the way.
    const double t = 5.0 / 60.0, half = -15.0 * 3.14159265358979 / 180.0;
    // Both rotations are about z, so each reduces to the sine and cosine of its half angle, with
    // upright at 0 and 1. atan2 makes normalising unnecessary, and doubling gives about -27.5
    // degrees.
    const double expected =
        2 * std::atan2(std::sin(half) * (1 - t), std::cos(half) * (1 - t) + t) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(Angle(h), expected, 1e-3);
    EXPECT_GT(Angle(h), -30);
    EXPECT_LT(Angle(h), -27);
    h.Seconds(2);
    EXPECT_NEAR(Angle(h), 0, 0.01f);
    EXPECT_GE(Angle(h), -0.01f) << "never swings past upright";
}

TEST(TiltRotation, SwingBackTakesTheShortWayAndStandsStillWhilePaused) {
    // A fraction of 0 makes no step, so this shows the conversion alone: 350 is read as -10, from
    // where upright is 10 degrees away and not 350.
    EXPECT_NEAR(TiltRotation::TowardsUpright(350, 0), -10, 1e-3f);
    EXPECT_NEAR(TiltRotation::TowardsUpright(40, 1), 0, 1e-4f);
    EXPECT_NEAR(TiltRotation::TowardsUpright(40, 3), 0, 1e-4f) << "at most all of the way";
    Harness h;
    h.LoadText(kScene);
    engine::Input(h.rt()).InjectAcceleration({-0.6f, -1, 0});
    h.Frames(1);
    engine::Input(h.rt()).InjectAcceleration({0, -1, 0});
    // With the game clock stopped the frame time is 0, and so is the step. The 18 degrees from the
    // tilt of -0.6 must remain, although the phone is now level.
    h.rt().SetTimeScale(0);
    h.Seconds(1);
    EXPECT_NEAR(Angle(h), 18, 1e-4f);
}

}  // namespace
