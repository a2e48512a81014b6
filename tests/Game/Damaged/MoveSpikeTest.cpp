/*
 * Measures how fast the spinner turns for several speeds, then checks that a lethal bar kills a
 * character by turning onto it. Both tests build their bar with Spinner().
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/MoveSpike.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The length sizes both the collider and the sprite, so what is seen matches what touches.
std::string Spinner(float x, float y, float length, float speed, bool lethal) {
    std::string c =
        R"({"type": "BoxCollider2D", "size": [)" + Num(length) +
        R"(, 0.3], "isTrigger": true}, {"type": "SpriteRenderer", "sprite": "shape:rect", "size": [)" +
        Num(length) + R"(, 0.3]}, {"type": "MoveSpike", "rotateSpeed": )" + Num(speed) + "}";
    if (lethal) c += R"(, {"type": "DamagedObjects"})";
    return R"({"name": "Spinner", "position": [)" + Num(x) + ", " + Num(y) + R"(], "components": [)" + c +
           "]}";
}

struct RateCase {
    float rotateSpeed;
    float degreesPerSecond;  // positive: counter-clockwise
};

class MoveSpikeRate : public ::testing::TestWithParam<RateCase> {};

// The angle difference is not wrapped, so a case that passes a full turn relies on
// localEulerAngles().z running on beyond 360; at 900 degrees per second that takes 0.4 s.
TEST_P(MoveSpikeRate, TurnsTenDegreesPerSecondPerUnitOfSpeed) {
    const RateCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Spinner(0, 3, 2, c.rotateSpeed, false)}));
    h.Frames(2);
    engine::Transform& t = h.Find("Spinner")->transform();
    const float a0 = t.localEulerAngles().z;
    const double t0 = h.rt().time().time;
    h.Frames(30);
    const double dt = h.rt().time().time - t0;
    EXPECT_NEAR(t.localEulerAngles().z - a0, c.degreesPerSecond * dt, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MoveSpikeRate,
                         ::testing::Values(RateCase{90, 900}, RateCase{-9, -90}, RateCase{0, 0}));

// The spinner has no body: its collider follows the turning transform and sweeps onto a character
// that stands next to its pivot. A bar that does not turn leaves it alone.
TEST(MoveSpike, ItsTurningColliderSweepsOntoTheCharacter) {
    for (float speed : {9.0f, 0.0f}) {
        SCOPED_TRACE("rotateSpeed " + std::to_string(speed));
        Harness h;
        // The flat bar spans x -0.1 to 2.5 at heights 1.35 to 1.65. At speed 9 it turns 90 degrees
        // per second counter-clockwise, which brings its left end down onto the character within
        // the quarter turn that fits in one second.
        h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0),
                          Spinner(1.2f, 1.5f, 2.6f, speed, true)}));
        h.Frames(2);
        ASSERT_NE(h.Tagged("Player"), nullptr) << "the flat bar starts above the character";
        const bool died = RunUntil(h, 1, [&] { return h.Tagged("Player") == nullptr; });
        // The bar at speed 0 is just as lethal, so its harmlessness shows that the turning causes
        // the death.
        EXPECT_EQ(died, speed != 0);
    }
}

}  // namespace
