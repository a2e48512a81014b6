// Each level of the list can be finished: a small bot runs it to the door.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/Input/Input.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/CoinManager.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// One level's route for the bot. The positions in jumpAt must ascend, because the bot waits for
// one entry at a time and moves on only after passing it.
struct LevelPlan {
    const char* level;
    std::vector<float> jumpAt;  // jump when the character passes these x positions
    bool holdRight;             // false: the level runs by itself
    bool interact;              // the door wants the interact press
    // Read only when interact is set; the bot stops and presses 0.4 units before it.
    float doorX;
    // Lowest value accepted for the level's saved stars.
    int minCoins;
};

class LevelRun : public ::testing::TestWithParam<LevelPlan> {};

// Steps the level frame by frame, choosing input from the character's x position, until the
// next-level panel appears or 30 seconds of frames are used up.
TEST_P(LevelRun, ReachesTheDoorAlive) {
    const LevelPlan& run = GetParam();
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, run.level));
    h.Frames(3);
    Character hero(h);
    if (run.holdRight) hero.Hold(1);
    size_t next = 0;
    // Far to the left of any start, so the first frame counts as progress and not as being stuck.
    float lastX = -1e9f;
    int stuck = 0;
    bool released = true;
    for (int frame = 0; frame < 60 * 30 && !h.Tagged("NextLevelPanel"); ++frame) {
        // Must come before position(), which dereferences the root; a dead character has none.
        ASSERT_NE(hero.root(), nullptr) << run.level << ": the character died at frame " << frame;
        const float x = hero.position().x;
        if (std::getenv("FAKEOUT_TRACE_RUN") && frame % 10 == 0)
            std::fprintf(stderr, "%s frame %d x %.2f y %.2f\n", run.level, frame, x, hero.position().y);
        // Jump at the planned places, and whenever a wall (a ledge, a box at rest) stops the run.
        stuck = (x - lastX < 0.005f) ? stuck + 1 : 0;
        lastX = x;
        // Decided before next moves on, because the line below changes which entry is compared.
        // The second condition needs 13 frames in a row with less than 0.005 units gained, which
        // is how L3 gets by without planned jumps.
        bool jump = (next < run.jumpAt.size() && x > run.jumpAt[next]) || stuck > 12;
        if (next < run.jumpAt.size() && x > run.jumpAt[next]) ++next;
        // The press lasts until a later frame without a jump, usually the next one, so the
        // character gets a short tap. Resetting stuck gives the jump time to work before another
        // is tried.
        if (jump) {
            hero.PressJump();
            released = false;
            stuck = 0;
        } else if (!released) {
            hero.ReleaseJump();
            released = true;
        }
        // For L1 this begins at x = 27.1. The press is injected again on each frame until the
        // panel shows.
        if (run.interact && x > run.doorX - 0.4f) {
            hero.Hold(0);
            engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
        }
        h.Frames(1);
    }
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; })) << run.level;
    // The default of -1 makes a result that was never saved fail too.
    EXPECT_GE(h.prefs().GetInt(std::string(run.level) + "Stars", -1), run.minCoins);
}

// L3 lists no jumps and L4 holds no key. The lambda names each case after its level, so a failure
// report shows which one broke.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRun,
                         ::testing::Values(LevelPlan{"L1", {4.9f, 16.6f}, true, true, 27.5f, 2},
                                           LevelPlan{"L2", {14.2f}, true, false, 24.5f, 1},
                                           LevelPlan{"L3", {}, true, true, 28.0f, 1},
                                           LevelPlan{"L4", {7.0f, 19.0f}, false, false, 29.5f, 1}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace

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
