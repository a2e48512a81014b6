// The on-screen controls and held keys in a real level. (Each level of the list is played
// to its door by the level bot from its replays: LevelReplaysTest.)
#include <gtest/gtest.h>

#include "Engine/Input/Input.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The on-screen arrows and jump button work with two fingers at once, as on a phone.
TEST(OnScreenControls, TwoFingersRunAndJump) {
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, "L1"));
    h.Frames(3);
    Character hero(h);
    const float x0 = hero.position().x;
    // Finger 1 stays down until its Ended event near the end of the test, while finger 2 taps the
    // jump button. The different ids keep the two touches apart.
    engine::Input(h.rt()).InjectTouch(1, UiCentre(h, "RightButton"), engine::TouchPhase::Began);
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(hero.inputs()->MoveInput(), 1.0f);
    EXPECT_GT(hero.position().x, x0 + 1);
    const float y0 = hero.position().y;
    engine::Input(h.rt()).InjectTouch(2, UiCentre(h, "JumpButton"), engine::TouchPhase::Began);
    h.Frames(1);
    engine::Input(h.rt()).InjectTouch(2, UiCentre(h, "JumpButton"), engine::TouchPhase::Ended);
    h.Seconds(0.2);
    EXPECT_GT(hero.position().y, y0 + 0.3) << "jumped while still running";
    EXPECT_FLOAT_EQ(hero.inputs()->MoveInput(), 1.0f) << "the first finger still holds the arrow";
    engine::Input(h.rt()).InjectTouch(1, UiCentre(h, "RightButton"), engine::TouchPhase::Ended);
    h.Frames(2);
    EXPECT_FLOAT_EQ(hero.inputs()->MoveInput(), 0.0f);
    EXPECT_FALSE(h.Find("InteractFace")) << "the interact button is hidden away from doors";
}

}  // namespace

namespace {

TEST(HeldInput, ARunKeyHeldThroughASceneChangeKeepsRunning) {
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, "L1"));
    Character hero(h);
    hero.Hold(1);
    h.Seconds(0.3);
    ASSERT_TRUE(h.Load("L3"));
    h.Frames(2);
    // The character looks up its root by tag on each call, so the same hero now reads the one in
    // L3. Hold isn't called again after the load.
    const float x0 = hero.position().x;
    h.Seconds(0.5);
    EXPECT_GT(hero.position().x, x0 + 1) << "the new character runs without a new key press";
}

}  // namespace
