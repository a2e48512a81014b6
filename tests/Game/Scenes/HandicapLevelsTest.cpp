// The handicap levels on the real scene files: each trick is wired to what the level shows, so
// that a level edit that cuts a reference or moves a control breaks here, not for the player.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/UI/UI.h"
#include "Game/Scenes/LevelScripts.h"
#include "Support/Harness.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;
using namespace fakeout::test::scripts;

namespace {

bool Shown(Harness& h, const char* name) {
    engine::GameObject* o = h.Find(name);
    return o && o->activeInHierarchy();
}

engine::RectTransform::Rect ScreenRect(Harness& h, const char* name) {
    return h.Find(name)->GetComponent<engine::RectTransform>()->CanvasRect();
}

// The wrong passage springs its spikes once the character walks through it; the right one, down
// below, springs nothing.
TEST(HandicapLevels, OnlyTheWrongPassageSpringsItsSpikes) {
    {
        Harness h;
        LevelBot bot(h);
        ASSERT_TRUE(bot.Open("L16"));
        bot.Run(Steps({WalkTo(0.0f), StandForGood()}), 1);
        EXPECT_FALSE(Shown(h, "WrongSpikes")) << "hidden at the start";
        bot.Run(Steps({WalkTo(12.0f), StandForGood()}), 4);
        EXPECT_TRUE(bot.alive());
        EXPECT_TRUE(Shown(h, "WrongSpikes")) << "sprung by the wrong passage";
    }
    {
        Harness h;
        LevelBot bot(h);
        ASSERT_TRUE(bot.Open("L16"));
        bot.Run(Steps({WalkTo(-9.0f), Stand(), Until([](LevelBot& b) { return b.position().y < -2; }),
                       WalkTo(14.0f), StandForGood()}),
                8);
        EXPECT_TRUE(bot.alive());
        EXPECT_LT(bot.position().y, -2) << "under the upper floor";
        EXPECT_GT(bot.position().x, 13.5f);
        EXPECT_FALSE(Shown(h, "WrongSpikes"));
    }
}

// One jump puts the left arrow where the right one was and back with the next, and the two never
// cover each other: a finger on the right arrow's place presses the left arrow after one jump.
TEST(HandicapLevels, EveryJumpSwapsTheArrowsWithoutOverlap) {
    auto landed = [](LevelBot& b) { return std::abs(b.velocity().y) < 0.01f && b.frame() > 30; };
    auto rising = [](LevelBot& b) { return b.velocity().y > 1; };
    for (int jumps : {1, 2}) {
        Harness h;
        LevelBot bot(h);
        ASSERT_TRUE(bot.Open("L17"));
        bot.Run(Steps({Settle(), StandForGood()}), 0.3);
        const auto left0 = ScreenRect(h, "LeftButton"), right0 = ScreenRect(h, "RightButton");
        ASSERT_LT(left0.x + left0.w, right0.x) << "the arrows overlap at the start";
        ASSERT_GE(left0.x, 0.0f) << "the left arrow leaves the screen";
        std::vector<Step> steps = {Settle()};
        for (int i = 0; i < jumps; ++i) {
            steps.push_back(Jump());
            steps.push_back(Until(rising));
            steps.push_back(Until(landed));
        }
        steps.push_back(StandForGood());
        bot.Run(Steps(steps), 3);
        const auto left1 = ScreenRect(h, "LeftButton"), right1 = ScreenRect(h, "RightButton");
        EXPECT_FLOAT_EQ(left1.x, jumps == 1 ? right0.x : left0.x) << jumps << " jumps";
        EXPECT_FLOAT_EQ(right1.x, jumps == 1 ? left0.x : right0.x) << jumps << " jumps";
    }
}

// The third jump is the last: the on-screen jump button dies with it, and a fourth press from
// the keyboard lifts nothing.
TEST(HandicapLevels, TheThirdJumpKillsTheJumpButton) {
    for (int jumps : {1, 3}) {  // jumps before the one watched
        Harness h;
        LevelBot bot(h);
        ASSERT_TRUE(bot.Open("L18"));
        engine::GameObject* button = h.Tagged("JumpButton");
        ASSERT_NE(button, nullptr);
        engine::GameObject* icon = button->children().front().get();
        std::vector<Step> steps = {Settle()};
        for (int i = 0; i < jumps; ++i) {
            steps.push_back(Jump());
            steps.push_back(Until([](LevelBot& b) { return b.velocity().y > 1; }));
            steps.push_back(Until([](LevelBot& b) { return std::abs(b.velocity().y) < 0.01f; }));
        }
        auto rose = std::make_shared<bool>(false);
        steps.push_back(Jump());
        steps.push_back([rose](LevelBot& b) {
            if (b.velocity().y > 1) *rose = true;
            return false;
        });
        bot.Run(Steps(steps), 6);
        EXPECT_EQ(icon->activeSelf(), jumps + 1 < 3) << jumps + 1 << " jumps";
        EXPECT_EQ(*rose, jumps < 3) << "a jump after " << jumps;
    }
}

// The slider on the heads-up display sets the running speed: low at the start, its value once
// a finger sets it.
TEST(HandicapLevels, TheSpeedSliderSetsTheRunningSpeed) {
    for (bool tapped : {false, true}) {
        Harness h;
        LevelBot bot(h);
        ASSERT_TRUE(bot.Open("L15"));
        auto speed = std::make_shared<float>(-1);
        bot.Run(Steps({Settle(),
                       [tapped](LevelBot& b) {
                           if (tapped) b.TapUi("SpeedSlider");
                           return true;
                       },
                       Until([](LevelBot& b) { return b.frame() > 20; }),
                       [speed](LevelBot& b) {
                           b.Hold(1);
                           if (b.frame() == 40) *speed = b.velocity().x;
                           return b.frame() >= 40;
                       },
                       StandForGood()}),
                1);
        // Untouched, too slow for the first pit; the slider's middle is fast enough.
        EXPECT_NEAR(*speed, tapped ? 5.5f : 2.0f, 1e-3f) << (tapped ? "tapped" : "untouched");
    }
}

}  // namespace
