// Turning an object by tapping it.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Interact/RotatableObject.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The dial covers 0.5 to 1.5 on both axes, and the tests choose their tap points by that square.
// The main camera is needed too, since TapAt converts through it.
std::string DialScene(float angle) {
    return Scene(
        {R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                      "components": [{"type": "Camera", "orthographicSize": 5}]})",
         R"({"name": "Dial", "position": [1, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                      {"type": "RotatableObject", "rotationAngle": )" +
             Num(angle) + "}]}"});
}

enum class Tap { Finger, Mouse };

// The point is given in world units and converted, because injected input is in screen
// coordinates. Press and release go in with no frame between them, so the caller has to run frames
// afterwards to see any effect.
void TapAt(Harness& h, engine::Vec2 world, Tap how) {
    const engine::Vec2 screen = engine::Camera::main(h.rt())->WorldToScreenPoint(world);
    if (how == Tap::Finger) {
        engine::Input(h.rt()).InjectTouch(0, screen, engine::TouchPhase::Began);
        engine::Input(h.rt()).InjectTouch(0, screen, engine::TouchPhase::Ended);
    } else {
        engine::Input(h.rt()).InjectMouse(screen, true);
        engine::Input(h.rt()).InjectMouse(screen, false);
    }
}

struct TurnCase {
    const char* name;
    float angle;
    Tap how;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TapTurn : public ::testing::TestWithParam<TurnCase> {};

// One tap (seen both as a mouse press and a touch) turns the dial once by its angle, swinging
// a little past it on the way.
TEST_P(TapTurn, OneTapTurnsOnceWithAnOvershoot) {
    const TurnCase& c = GetParam();
    Harness h;
    h.LoadText(DialScene(c.angle));
    h.Frames(1);
    engine::Transform& dial = h.Find("Dial")->transform();
    TapAt(h, {1.3f, 0.8f}, c.how);
    // Starts from the dial's unturned angle; the loop keeps the maximum for a positive angle and
    // the minimum for a negative one, so the swing's peak is caught in either direction.
    float furthest = 0;
    for (int i = 0; i < 60; ++i) {
        h.Frames(1);
        const float a = dial.rotationZ();
        furthest = c.angle > 0 ? std::max(furthest, a) : std::min(furthest, a);
    }
    EXPECT_NEAR(dial.rotationZ(), c.angle, 1e-3f);
    // For 90 degrees the peak must lie between 91.8 and 108, for -45 between 45.9 and 54 in size.
    EXPECT_GT(std::abs(furthest), std::abs(c.angle) * 1.02f) << "the out-back swing";
    EXPECT_LT(std::abs(furthest), std::abs(c.angle) * 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTurn,
                         ::testing::Values(TurnCase{"FingerQuarter", 90, Tap::Finger},
                                           TurnCase{"MouseQuarter", 90, Tap::Mouse},
                                           TurnCase{"FingerClockwise", -45, Tap::Finger}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RotatableObject, ATapBesideItTurnsNothing) {
    Harness h;
    h.LoadText(DialScene(90));
    h.Frames(1);
    // The dial's right edge is at 1.5, so this point misses it by 0.7.
    TapAt(h, {2.2f, 1}, Tap::Finger);
    h.Seconds(1);
    EXPECT_FLOAT_EQ(h.Find("Dial")->transform().rotationZ(), 0);
}

// A tap during a turn starts a new turn from the angle of that moment; the last turn to end
// decides where the dial stops.
TEST(RotatableObject, ATapDuringATurnTurnsOnFromWhereItIs) {
    Harness h;
    h.LoadText(DialScene(90));
    h.Frames(1);
    engine::Transform& dial = h.Find("Dial")->transform();
    TapAt(h, {1, 1}, Tap::Finger);
    h.Seconds(0.15);
    const float midway = dial.rotationZ();
    // These two bounds make sure that the second tap really falls inside the first turn; otherwise
    // the final check would not test an interrupted turn.
    ASSERT_GT(midway, 10);
    ASSERT_LT(midway, 90);
    TapAt(h, {1, 1}, Tap::Finger);
    h.Seconds(1.5);
    // If midway were 40, the dial would have to stop at 130, neither at the first turn's 90 nor at
    // the sum of 180.
    EXPECT_NEAR(dial.rotationZ(), midway + 90, 1e-3f);
}

}  // namespace
