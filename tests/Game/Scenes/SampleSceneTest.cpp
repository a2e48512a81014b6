/*
 * Plays the example level from start to end and along its ways to die. The fixture loads Boot and
 * then SampleScene, and its helpers turn input and waiting into steps such as climbing the
 * plateau. Waits end early when the character dies, which shows as the root no longer being found
 * by its tag. Held directions carry over from one step to the next, so the order of steps matters:
 * after ClimbThePlateau the character is still running right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"

using namespace fakeout::test::scenes;
using fakeout::test::Harness;

namespace {

// Plays "SampleScene" with injected keyboard input, one frame at a time.
class SampleRun : public ::testing::Test {
protected:
    void SetUp() override {
        // As in the game: the first scene's long-lived managers, then the example level.
        ASSERT_TRUE(h.Load("Boot"));
        h.Seconds(0.3);
        // Drops what Boot logged, so the error and warning counts in the tests cover only this
        // level.
        h.log().Clear();
        ASSERT_TRUE(h.Load("SampleScene"));
        h.Seconds(0.5);
        ASSERT_NE(ch.root(), nullptr);
    }

    bool Alive() { return ch.root() != nullptr; }
    bool Grounded() { return Alive() && ch.sensor()->isGround; }
    // X and Y dereference the root, so they may be called only while the character is alive. Until
    // checks this before it evaluates a condition.
    float X() { return ch.position().x; }
    float Y() { return ch.position().y; }

    // Runs until the condition holds; false when time runs out or the character dies first.
    bool Until(double seconds, const std::function<bool()>& condition) {
        // Tests the condition before stepping, so one that already holds costs no frame. The check
        // after the loop covers the last frame.
        for (double t = 0; t < seconds; t += h.frameTime()) {
            if (!Alive()) return false;
            if (condition()) return true;
            h.Frames(1);
        }
        return Alive() && condition();
    }

    // Holds the button for three frames, then lets go. The held direction isn't touched, so a jump
    // during a run keeps moving forward.
    void Jump() {
        ch.PressJump();
        h.Frames(3);
        ch.ReleaseJump();
    }

    // From the start over the box onto the plateau: push the box to the wall, climb it, jump up.
    void ClimbThePlateau() {
        engine::GameObject* crate = h.Find("Crate");
        ASSERT_NE(crate, nullptr);
        ch.Hold(1);
        ASSERT_TRUE(Until(4, [&] { return crate->transform().position().x > 4.4f; }))
            << "box pushed to the wall";
        // The jump needs ground contact, so it waits for the sensor in case the push has just
        // broken it.
        ASSERT_TRUE(Until(0.5, [&] { return Grounded(); }));
        Jump();
        // The height rules out the floor, and the speed rules out a frame on the way up where the
        // sensor still reports ground.
        ASSERT_TRUE(Until(1.5, [&] { return Grounded() && Y() > 1.4f && ch.velocity().y <= 0; }))
            << "on the box";
        Jump();
        ASSERT_TRUE(Until(1.5, [&] { return Grounded() && Y() > 2.4f && X() > 5; })) << "on the plateau";
    }

    // Declared before ch, which keeps a reference to it.
    Harness h;
    Character ch{h};
};

TEST_F(SampleRun, TheLevelIsSetUpForTheDeathRoad) {
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 0);
    // Asks for exactly one object per tag, because a lookup by tag that returns a single object
    // would hide a duplicate.
    for (const char* tag : {"Player", "PlayerSprite", "PlayerInputs", "IsGroundedController", "MainCamera",
                            "DeadObject", "GamePanel", "HeartManager"})
        EXPECT_EQ(h.rt().FindGameObjectsWithTag(tag).size(), 1u) << tag;
    EXPECT_NE(h.Tagged("DeadObject")->GetComponent<fakeout::DamagedObjects>(), nullptr);
    EXPECT_EQ(h.Tagged("DeadPanel"), nullptr) << "hidden until a death";
    EXPECT_EQ(h.Tagged("PlayerEffect"), nullptr) << "hidden until a death";
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "SampleScene");
    EXPECT_TRUE(Grounded());
}

TEST_F(SampleRun, CrossesFromTheStartToTheFarEndWithoutDying) {
    ClimbThePlateau();
    ASSERT_TRUE(Until(2, [&] { return ch.sensor()->isIceGround; })) << "on the ice";
    // The next jumps are tied to x positions: take off past 16.2 and land beyond 19.6 for the
    // spikes, then past 22.2 and beyond 24.8 for the block. Changing the level's layout means
    // changing these numbers.
    ASSERT_TRUE(Until(3, [&] { return X() > 16.2f; }));
    Jump();
    ASSERT_TRUE(Until(1.5, [&] { return Grounded() && X() > 19.6f && Y() > 2.4f; })) << "over the spikes";
    ASSERT_TRUE(Until(2, [&] { return X() > 22.2f; }));
    Jump();
    ASSERT_TRUE(Until(1.5, [&] { return Grounded() && X() > 24.8f; })) << "over the ticking block";
    ASSERT_TRUE(Until(3, [&] { return ch.jump()->InGravityZone(); })) << "through the gravity zone";
    ASSERT_TRUE(Until(6, [&] { return X() > 39; })) << "at the flag";
    ch.Hold(0);
    // Waits long enough for a delayed death to show, so being alive at the flag isn't enough on
    // its own.
    h.Seconds(4);  // nothing started a countdown on the way
    EXPECT_TRUE(Alive());
    EXPECT_EQ(h.Tagged("DeadPanel"), nullptr);
    EXPECT_NE(h.Tagged("GamePanel"), nullptr);
}

TEST_F(SampleRun, SlidingIntoTheSpikesShowsTheDeathPanel) {
    ClimbThePlateau();
    ASSERT_TRUE(Until(2, [&] { return ch.sensor()->isIceGround; }));
    ch.Hold(0);  // the ice carries the character on
    for (double t = 0; t < 5 && Alive(); t += h.frameTime()) h.Frames(1);
    EXPECT_FALSE(Alive());
    ASSERT_NE(h.Tagged("DeadPanel"), nullptr);
    EXPECT_EQ(h.Tagged("GamePanel"), nullptr);
    // With the character gone, the effect's position tells where it died: between x = 17 and 19.5
    // and below y = 0, inside the gap.
    engine::GameObject* effect = h.Tagged("PlayerEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(effect->transform().position().x, 17);
    EXPECT_LT(effect->transform().position().x, 19.5f);
    EXPECT_LT(effect->transform().position().y, 0) << "at the bottom of the gap";
}

TEST_F(SampleRun, WalkingBackIntoTheWatchZoneKills) {
    ch.Hold(-1);
    for (double t = 0; t < 3 && Alive(); t += h.frameTime()) h.Frames(1);
    EXPECT_FALSE(Alive());
    EXPECT_NE(h.Tagged("DeadPanel"), nullptr);
}

TEST_F(SampleRun, APressInTheGravityZoneSendsTheCharacterToTheCeiling) {
    // Start right before the zone: the way there is covered above.
    ch.root()->transform().SetPosition(engine::Vec3(26, 2.5f, 0));
    ch.Hold(1);
    ASSERT_TRUE(Until(1, [&] { return X() > 29; }));
    // Stops inside the zone, so that the jump press is made there and not after running out of it.
    ch.Hold(0);
    ASSERT_TRUE(Until(0.5, [&] { return Grounded(); }));
    Jump();
    ASSERT_TRUE(Until(1.5, [&] { return Y() > 6.5f && Grounded(); })) << "standing on the ceiling";
    // A y scale of -1 means the character is drawn upside down, with its feet to the ceiling.
    EXPECT_EQ(ch.root()->transform().localScale().y, -1);
    ch.Hold(1);
    // Walking out must undo the flip: past x = 34 the character has to be on the ground below y =
    // 3, and its scale must be back at 1.
    ASSERT_TRUE(Until(2, [&] { return X() > 34 && Y() < 3 && Grounded(); }))
        << "out of the zone and back down";
    EXPECT_EQ(ch.root()->transform().localScale().y, 1);
}

}  // namespace
