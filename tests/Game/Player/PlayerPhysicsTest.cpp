/*
 * Runs the character in small inline scenes and checks its speed, ground sensor, animator flags
 * and footstep condition. Each test builds a scene, lets half a second pass so the character
 * settles on the floor, then injects input through Character and steps frames. Injected input
 * stays in force until the next injection, so a run goes on until Hold(0). Assertions read the
 * state after the frames have run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Animation/Animator.h"
#include "Game/Player/PlayerScenes.h"

using namespace fakeout::test::scenes;
using fakeout::test::Harness;

namespace {

TEST(OnIce, ACharacterWithoutInputSlidesTheWayItFacesAndNeverStops) {
    Harness h;
    h.LoadText(Scene({Floor("Ice", -40, 40, "IceGround"), Player(0, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ASSERT_TRUE(ch.sensor()->isIceGround);
    ch.Hold(-1);
    h.Frames(2);
    ch.Hold(0);
    h.Frames(1);
    float start = ch.position().x;
    // The speed is checked on each frame, so a slow decay would fail as well as a full stop. At -3
    // units per second, 180 frames cover about 9 units, and the bound of 8 below leaves some
    // slack.
    for (int frame = 0; frame < 180; ++frame) {
        h.Frames(1);
        ASSERT_FLOAT_EQ(ch.velocity().x, -3) << frame;
    }
    EXPECT_LT(ch.position().x, start - 8) << "3 s at about 3 units per second";
    ch.Hold(1);
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().x, 5) << "input wins over the push";
}

TEST(OnIce, OrdinaryGroundStopsTheCharacter) {
    Harness h;
    h.LoadText(Scene({Floor("Ground", -40, 40), Player(0, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.Hold(-1);
    h.Frames(10);
    ch.Hold(0);
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(ch.velocity().x, 0);
}

TEST(PlayerPhysics, TheAnimationSeesTheJumpOnItsOwnFrame) {
    Harness h;
    h.LoadText(Scene({Floor("Ground", -5, 5), Player(0, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    auto* animator = h.Tagged("PlayerSprite")->GetComponent<engine::Animator>();
    ASSERT_FALSE(animator->GetBool("Up"));
    ch.PressJump();
    h.Frames(1);
    ASSERT_FLOAT_EQ(ch.velocity().y, 10);
    EXPECT_TRUE(animator->GetBool("Up"));
    // Waits until the character is past the top of the jump and clearly falling, since Down is
    // expected only then.
    ASSERT_TRUE(RunUntil(h, 1, [&] { return ch.velocity().y < -0.5f; }));
    EXPECT_TRUE(animator->GetBool("Down"));
    EXPECT_FALSE(animator->GetBool("Up"));
    // The character is still in the air here, so Run has to follow the input and not the ground
    // contact.
    ch.Hold(1);
    h.Frames(1);
    EXPECT_TRUE(animator->GetBool("Run"));
}

TEST(PlayerPhysics, ABoxIsPushedToAWallAndCanBeStoodOn) {
    Harness h;
    h.LoadText(Scene({Floor("Ground", -10, 20), Block("Wall", "Untagged", 8.5f, 2, 1, 4),
                      R"({"name": "Crate", "tag": "Box", "position": [2, 0.5], "components": [
                          {"type": "Rigidbody2D", "freezeRotation": true},
                          {"type": "BoxCollider2D", "size": [1, 1]}]})",
                      Player(0, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    engine::GameObject* crate = h.Find("Crate");
    ch.Hold(1);
    // The wall's left face is at x = 8 and the crate is 1 wide, so its centre can get no further
    // than about 7.5.
    ASSERT_TRUE(RunUntil(h, 2, [&] { return crate->transform().position().x > 7.45f; })) << "pushed along";
    h.Seconds(0.2);
    EXPECT_LT(ch.position().x, crate->transform().position().x);
    EXPECT_TRUE(ch.sensor()->isGround);
    ch.PressJump();
    h.Frames(2);
    ch.ReleaseJump();
    // The crate's top is at y = 1 and the root sits 0.5 above the feet, so standing on it gives y
    // = 1.5, against 0.5 on the floor.
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return ch.position().y > 1.4f && ch.sensor()->isGround; }))
        << "at " << ch.position().x << ", " << ch.position().y << " with the box at "
        << crate->transform().position().x;
    ch.Hold(0);
    h.Seconds(0.5);
    EXPECT_NEAR(ch.position().y, 1.5f, 0.05f) << "standing on the box";
    EXPECT_TRUE(ch.sensor()->isGround);
    EXPECT_TRUE(ch.sensor()->isGroundControl);
    EXPECT_FLOAT_EQ(ch.velocity().y, 0);
}

TEST(PlayerPhysics, FootstepsStopWhenTheRunEnds) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Ground", -10, 10), Player(0, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.Hold(1);
    h.Frames(2);
    EXPECT_TRUE(ch.movement()->condition);
    ch.Hold(0);
    h.Frames(1);
    EXPECT_FALSE(ch.movement()->condition);
    // Starts a second run, so that the jump and not a released key ends the footsteps.
    ch.Hold(1);
    h.Frames(2);
    ch.PressJump();
    h.Frames(3);
    EXPECT_FALSE(ch.movement()->condition) << "leaving the ground ends the footsteps";
}

}  // namespace
