/*
 * Drops a character or a crate onto a bouncing floor in a simulated physics scene and checks the
 * speed, animation and sound that result. Trampoline builds the scene text with the shared
 * services, the pad and whatever falls on it; the tests then step frames until the character moves
 * upwards, or for a set time. The frame time is fixed at 0.02 s before loading, so each frame can
 * be checked against one physics step.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/SoundManager.h"
#include "Interact/BouncingFloor.h"

using fakeout::SoundManager;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A trampoline with its top at y = 0 and its spring child; `more` adds objects.
std::string Trampoline(float force, const std::string& more) {
    // The collider is 1 high and centred at y = -0.5, so it spans -1 to 0.
    std::string pad = R"({"name": "Pad", "tag": "Ground", "position": [0, -0.5], "components": [
        {"type": "BoxCollider2D", "size": [6, 1]},
        {"type": "Animator", "controller": "Animations/BouncingFloor.json"},
        {"type": "BouncingFloor", "bounceForce": )" +
                      Num(force) +
                      R"(, "bounceSound": "Sounds/bounce.wav"}],
        "children": [{"name": "Spring", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"}]}]})";
    return Scene({Services(), pad, more});
}

// The expected speed is the force of 12 divided by the mass: 12 for mass 1 and 6 for mass 2, at
// any height.
struct DropCase {
    float height;
    float mass;
    float expectedSpeed;
};

class BouncingFloorDrop : public ::testing::TestWithParam<DropCase> {};

// Whatever the fall, the character leaves at bounceForce / mass.
TEST_P(BouncingFloorDrop, CancelsTheFallAndThrowsTheCharacterUp) {
    const DropCase& c = GetParam();
    Harness h;
    h.SetFrameTime(0.02);  // one physics step a frame: the speed read is the one the bounce set
    h.LoadText(
        Trampoline(12, Player(0, c.height, R"({"type": "Rigidbody2D", "mass": )" + Num(c.mass) + "}")));
    Character hero(h);
    float fall = 0;
    // Stops at the first frame with upward speed, before gravity has slowed the character. The
    // lowest speed seen on the way is kept only for the failure message.
    ASSERT_TRUE(RunUntil(h, 3, [&] {
        if (hero.velocity().y < fall) fall = hero.velocity().y;
        return hero.velocity().y > 0;
    }));
    EXPECT_NEAR(hero.velocity().y, c.expectedSpeed, 1e-3) << "after falling at " << fall;
    EXPECT_EQ(h.Find("Pad")->GetComponent<engine::Animator>()->CurrentState(), "Bounce");
    // One sound per landing.
    int bounces = 0;
    for (const auto& s : SoundManager::Instance->Pool())
        if (s && s->isPlaying() && s->clip.path == "Sounds/bounce.wav") ++bounces;
    EXPECT_EQ(bounces, 1);
}

INSTANTIATE_TEST_SUITE_P(Drops, BouncingFloorDrop,
                         ::testing::Values(DropCase{0.3f, 1, 12}, DropCase{3, 1, 12}, DropCase{8, 1, 12},
                                           DropCase{3, 2, 6}));

TEST(BouncingFloor, KeepsTheHorizontalSpeedOfARunningCharacter) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Trampoline(10, Player(0, 2)));
    Character hero(h);
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.velocity().y > 0; }));
    EXPECT_NEAR(hero.velocity().y, 10, 1e-3);
    // The bounce may replace only the vertical speed; the horizontal speed must still be the full
    // running speed.
    EXPECT_NEAR(hero.velocity().x, hero.movement()->MoveSpeed(), 1e-3);
}

TEST(BouncingFloor, OtherObjectsJustLand) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Trampoline(12, R"({"name": "Crate", "tag": "Box", "position": [0, 2], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"));
    h.Seconds(1.5);
    // The crate is 0.5 high, so at rest on the pad's top at y = 0 its centre is at 0.25. The Idle
    // state shows that the landing did not trigger the bounce.
    EXPECT_NEAR(h.Find("Crate")->transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(h.Find("Pad")->GetComponent<engine::Animator>()->CurrentState(), "Idle");
}

}  // namespace
