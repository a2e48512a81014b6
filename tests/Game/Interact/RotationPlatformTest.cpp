#include <gtest/gtest.h>

#include <cmath>

#include "Game/Player/PlayerScenes.h"
#include "Interact/RotationPlatform.h"

using fakeout::RotationPlatform;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A turning platform at (0, 3) with a trigger area above its surface, its direction arrow,
// and, apart from it, a floor with the character (for the input state).
std::string Turner(const std::string& fields, const std::string& more = "") {
    std::string platform = R"({"name": "Turner", "position": [0, 3], "components": [
        {"type": "BoxCollider2D", "size": [3, 0.5]},
        {"type": "BoxCollider2D", "size": [2.8, 1.2], "offset": [0, 0.85], "isTrigger": true},
        {"type": "RotationPlatform", "directionObject": "#arrow", "ease": "Linear", )" +
                           fields + R"(}],
        "children": [{"name": "Arrow", "id": "arrow", "scale": [2, 3],
                      "components": [{"type": "SpriteRenderer", "sprite": "shape:triangle"}]}]})";
    return Scene({Services(), Floor("Floor", -10, 10), Player(-6, 0), platform, more});
}

float Angle(Harness& h) {
    return h.Find("Turner")->transform().localEulerAngles().z;
}

// Runs frames until the game clock reads t seconds.
void RunTo(Harness& h, double t) {
    while (h.rt().time().time < t - 1e-9) h.Frames(1);
}

struct Sample {
    double at;
    float angle;
    float tolerance = 1e-3f;
};

void ExpectAngles(Harness& h, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        RunTo(h, s.at);
        EXPECT_NEAR(Angle(h), s.angle, s.tolerance) << "at " << s.at << " s";
    }
}

TEST(RotationPlatform, AddingWaitsItsDelayThenTurnsByTheAngleAgainAndAgain) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Turner(
        R"("rotationDirection": "Right", "rotationType": "Adding", "angle": 90, "speed": 90, "delay": 1)"));
    // Every 2 s: 1 s still, then 90 degrees clockwise in 1 s (the next turn starts a frame later).
    ExpectAngles(h, {{0.9, 0}, {1.5, -45, 3}, {2.5, -90}, {3.5, -135, 5}, {4.5, -180}, {6.5, -270}});
}

TEST(RotationPlatform, LoopSwingsByTheAngleAndBack) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Turner(
        R"("rotationDirection": "Left", "rotationType": "Loop", "angle": 45, "speed": 90, "delay": 0.5)"));
    ExpectAngles(h, {{0.25, 0}, {1.25, 45}, {2.3, 0}, {3.3, 45}, {4.35, 0}});
}

TEST(RotationPlatform, OnJumpATapTurnsOnceToTheEndAndHoldingKeepsTurning) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Turner(R"("jumpRotationActive": true, "angle": 90, "speed": 180)"));
    Character hero(h);
    h.Seconds(1);
    EXPECT_EQ(Angle(h), 0) << "still without jump";
    hero.PressJump();
    h.Frames(1);
    hero.ReleaseJump();
    h.Seconds(1);
    EXPECT_NEAR(Angle(h), -90, 1e-3) << "the turn went on to its end after the release";
    h.Seconds(2);
    EXPECT_NEAR(Angle(h), -90, 1e-3) << "no new turn without jump";
    // Held for 1.3 s: two whole turns and most of a third, which then goes on to its end.
    hero.PressJump();
    h.Seconds(1.3);
    EXPECT_LT(Angle(h), -270) << "held: step after step";
    hero.ReleaseJump();
    h.Seconds(1);
    EXPECT_NEAR(Angle(h), -360, 1e-3);
}

TEST(RotationPlatform, TheArrowIsMirroredForLeftAndReset) {
    for (auto [direction, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        SCOPED_TRACE(direction);
        Harness h;
        h.LoadText(
            Turner(std::string(R"("rotationDirection": ")") + direction + R"(", "angle": 10, "speed": 10)"));
        h.Frames(1);
        const engine::Vec3 s = h.Find("Arrow")->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, x);
        EXPECT_FLOAT_EQ(s.y, 1) << "the scene's own scale is replaced";
        EXPECT_FLOAT_EQ(s.z, 1);
    }
}

TEST(RotationPlatform, TheCharacterTurnsWithItOnceNoOtherParentHoldsIt) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Turner(R"("angle": 30, "speed": 15, "delay": 0.5, "rotationType": "Loop")",
                      R"({"name": "Holder", "position": [0, 3.5]})"));
    Character hero(h);
    engine::GameObject* turner = h.Find("Turner");
    engine::GameObject* holder = h.Find("Holder");
    // Held by another parent when it lands on the platform: not taken.
    hero.root()->SetParent(holder, true);
    hero.root()->transform().SetPosition(engine::Vec3{0, 3.8f, 0});
    h.Seconds(0.4);
    EXPECT_EQ(hero.root()->parent(), holder);
    // Free, and lifted out and dropped in again: taken, and turned with the platform.
    hero.root()->SetParent(nullptr, true);
    hero.root()->transform().SetPosition(engine::Vec3{0, 6, 0});
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return hero.root()->parent() == turner; }));
    const float before = hero.position().x;
    h.Seconds(0.8);
    EXPECT_LT(Angle(h), -5) << "the platform is turning clockwise";
    EXPECT_GT(std::abs(hero.position().x - before), 0.05f) << "carried round with it";
}

}  // namespace
