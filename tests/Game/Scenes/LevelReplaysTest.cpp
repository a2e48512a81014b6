// Every level of the list is played by the level bot from two replays: one that finishes it
// through its real door and one that dies at its trick.
//
// The replays live in tests/Replays/<Level>.finish.json and <Level>.die.json. Each is made by
// the bot script of its level below; to make them again (after a level changes):
//   FAKEOUT_WRITE_REPLAYS=1 build/default/tests/game_scenes_tests --gtest_filter='LevelReplays*'
// A replay recorded on the desktop (fakeout --record FILE --level L3) can take a file's place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "Support/Harness.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;

namespace {

// Runs right (or lets the level run), jumps where planned and wherever a wall stops the run,
// and presses interact at the door.
struct RunPlan {
    std::vector<float> jumpAt;  // jump when the character passes these x positions
    float doorX = 1e9f;         // interact from here on
    bool holdRight = true;      // false: the level runs the character by itself
};

LevelBot::Script Runner(RunPlan plan) {
    struct State {
        size_t next = 0;
        float lastX = -1e9f;
        int stuck = 0;
    };
    auto s = std::make_shared<State>();
    return [plan, s](LevelBot& bot) {
        const float x = bot.position().x;
        if (plan.holdRight) bot.Hold(x > plan.doorX - 0.4f ? 0.0f : 1.0f);
        s->stuck = (x - s->lastX < 0.005f && x < plan.doorX - 0.4f) ? s->stuck + 1 : 0;
        s->lastX = x;
        const bool planned = s->next < plan.jumpAt.size() && x > plan.jumpAt[s->next];
        if (planned) ++s->next;
        if (planned || s->stuck > 12) {
            bot.PressJump();
            s->stuck = 0;
        }
        if (x > plan.doorX - 0.4f && bot.frame() % 10 == 0) bot.TapInteract();
        return true;
    };
}

// Runs right without ever jumping: into the first gap, spike or hazard.
LevelBot::Script RunBlind() {
    return [](LevelBot& bot) {
        bot.Hold(1);
        return true;
    };
}

struct LevelScripts {
    LevelBot::Script finish;
    LevelBot::Script die;
    int minStars = 0;  // stars a finishing play takes at least
};

const std::map<std::string, LevelScripts>& Scripts() {
    static const std::map<std::string, LevelScripts> scripts = {
        {"L1", {Runner({{4.9f, 16.6f}, 27.5f}), RunBlind(), 2}},
        {"L2", {Runner({{14.2f}, 24.5f}), RunBlind(), 1}},
        {"L3", {Runner({{}, 28.0f}), RunBlind(), 1}},
        {"L4", {Runner({{7.0f, 19.0f}, 29.5f, false}), Runner({{}, 29.5f, false}), 1}},
    };
    return scripts;
}

struct Case {
    std::string level;
    LevelEnd end;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const auto& level : fakeout::test::LevelList())
        for (LevelEnd end : {LevelEnd::Finished, LevelEnd::Died}) cases.push_back({level, end});
    return cases;
}

std::string ReplayPath(const Case& c) {
    return fakeout::test::ReplayDir() + "/" + c.level + "." + fakeout::test::LevelEndName(c.end) + ".json";
}

class LevelReplays : public ::testing::TestWithParam<Case> {};

// With FAKEOUT_WRITE_REPLAYS set, the level's script plays first and its input becomes the
// replay file.
void WriteReplay(const Case& c) {
    auto it = Scripts().find(c.level);
    ASSERT_NE(it, Scripts().end()) << c.level << " has no bot script";
    const LevelBot::Script& script = c.end == LevelEnd::Finished ? it->second.finish : it->second.die;
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(c.level));
    const LevelEnd end = bot.Run(script);
    ASSERT_EQ(end, c.end) << c.level << ": the script ended with " << fakeout::test::LevelEndName(end)
                          << " at x " << bot.position().x << " y " << bot.position().y;
    std::string error;
    ASSERT_TRUE(bot.recorded().Save(ReplayPath(c), error)) << error;
}

TEST_P(LevelReplays, PlaysToItsEnd) {
    const Case& c = GetParam();
    if (std::getenv("FAKEOUT_WRITE_REPLAYS")) {
        ASSERT_NO_FATAL_FAILURE(WriteReplay(c));
    }
    std::string error;
    const auto replay = engine::Replay::Load(ReplayPath(c), error);
    ASSERT_TRUE(replay) << error << "\n(make it with FAKEOUT_WRITE_REPLAYS=1)";
    ASSERT_EQ(replay->scene, c.level);

    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(replay->scene, replay->seed));
    const LevelEnd end = bot.Play(*replay);
    ASSERT_EQ(end, c.end) << "the replay ended with " << fakeout::test::LevelEndName(end) << " at x "
                          << bot.position().x << " y " << bot.position().y;
    const std::string starsKey = c.level + "Stars";
    if (c.end == LevelEnd::Finished) {
        ASSERT_TRUE(h.prefs().HasKey(starsKey)) << "the door records the level as finished";
        auto it = Scripts().find(c.level);
        const int minStars = it == Scripts().end() ? 0 : it->second.minStars;
        EXPECT_GE(h.prefs().GetInt(starsKey, -1), minStars) << "the coins on the way are counted";
        EXPECT_EQ(h.Tagged("DeadPanel"), nullptr);
    } else {
        EXPECT_NE(h.Tagged("DeadPanel"), nullptr);
        EXPECT_EQ(h.Tagged("NextLevelPanel"), nullptr);
        EXPECT_FALSE(h.prefs().HasKey(starsKey)) << "a death records nothing";
        EXPECT_EQ(h.Tagged("Player"), nullptr) << "the death road takes the character away";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplays, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return info.param.level + "_" + fakeout::test::LevelEndName(info.param.end);
});

}  // namespace
