// Every level of the list is played by the level bot from two replays: one that finishes it
// through its real door and one that dies at its trick.
//
// The replays live in tests/Replays/<Level>.finish.json and <Level>.die.json. Each is made by
// the bot script of its level below; to make them again (after a level changes):
//   FAKEOUT_WRITE_REPLAYS=1 build/default/tests/game_scenes_tests --gtest_filter='LevelReplays*'
// A replay recorded on the desktop (fakeout --record FILE --level L3) can take a file's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>

#include "Engine/Input/Replay.h"
#include "Game/Scenes/LevelScripts.h"
#include "Support/Harness.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;
using fakeout::test::scripts::Scripts;

namespace {

struct Case {
    std::string level;
    LevelEnd end;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.level << " " << fakeout::test::LevelEndName(c.end);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const auto& level : fakeout::test::LevelScenes())
        for (LevelEnd end : {LevelEnd::Finished, LevelEnd::Died}) cases.push_back({level, end});
    return cases;
}

// The level's scripts when it has them.
const fakeout::test::scripts::LevelScripts* ScriptsOf(const std::string& level) {
    auto it = Scripts().find(level);
    return it == Scripts().end() ? nullptr : &it->second;
}

// A level where nothing kills shows its trick in place of a death.
bool ShowsTrick(const Case& c) {
    const auto* s = ScriptsOf(c.level);
    return c.end == LevelEnd::Died && s && s->fired;
}

std::string ReplayPath(const Case& c) {
    const std::string kind = ShowsTrick(c) ? "trick" : fakeout::test::LevelEndName(c.end);
    return fakeout::test::ReplayDir() + "/" + c.level + "." + kind + ".json";
}

class LevelReplays : public ::testing::TestWithParam<Case> {};

// With FAKEOUT_WRITE_REPLAYS set, the level's script plays first and its input becomes the
// replay file.
void WriteReplay(const Case& c) {
    auto it = Scripts().find(c.level);
    ASSERT_NE(it, Scripts().end()) << c.level << " has no bot script";
    const LevelBot::Script& script = c.end == LevelEnd::Finished ? it->second.finish : it->second.die;
    ASSERT_TRUE(script) << c.level << " has no " << fakeout::test::LevelEndName(c.end) << " script";
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(c.level));
    if (ShowsTrick(c)) {
        const auto& fired = it->second.fired;
        const LevelEnd end = bot.Run([&](LevelBot& b) { return script(b) && !fired(b); });
        ASSERT_EQ(end, LevelEnd::None) << c.level << ": the trick script ended the level";
        ASSERT_TRUE(fired(bot)) << c.level << ": the trick script never showed the trick";
        std::string error;
        ASSERT_TRUE(bot.recorded().Save(ReplayPath(c), error)) << error;
        return;
    }
    const LevelEnd end = bot.Run(script);
    ASSERT_EQ(end, c.end) << c.level << ": the script ended with " << fakeout::test::LevelEndName(end)
                          << " at x " << bot.position().x << " y " << bot.position().y;
    std::string error;
    ASSERT_TRUE(bot.recorded().Save(ReplayPath(c), error)) << error;
}

TEST_P(LevelReplays, PlaysToItsEnd) {
    const Case& c = GetParam();
    if (c.end == LevelEnd::Died)
        if (auto it = Scripts().find(c.level); it != Scripts().end() && !it->second.die)
            GTEST_SKIP() << c.level << " has no dying replay yet: " << it->second.noDeath;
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
    if (ShowsTrick(c)) {
        EXPECT_EQ(bot.PlayAll(*replay), LevelEnd::None) << "showing the trick neither finishes nor kills";
        EXPECT_TRUE(ScriptsOf(c.level)->fired(bot)) << "the replay shows the trick";
        return;
    }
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

namespace {

// Plays recorded on the desktop (fakeout --record FILE --level NAME under a real window, with
// keys sent to it) and what the desktop showed when the recording ended: the headless harness
// plays them frame for frame to the same place.
struct DesktopPlay {
    const char* file;  // under tests/Replays/desktop
    LevelEnd end;
    float x, y;  // the character, as the desktop printed it on quitting
};

class DesktopReplays : public ::testing::TestWithParam<DesktopPlay> {};

TEST_P(DesktopReplays, PlayBackHeadlessAsOnTheDesktop) {
    const DesktopPlay& d = GetParam();
    std::string error;
    const auto replay = engine::Replay::Load(fakeout::test::ReplayDir() + "/desktop/" + d.file, error);
    ASSERT_TRUE(replay) << error;
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(replay->scene, replay->seed));
    EXPECT_EQ(bot.PlayAll(*replay), d.end);
    if (d.end == LevelEnd::Died) {
        EXPECT_FALSE(bot.alive());
        return;
    }
    EXPECT_NEAR(bot.position().x, d.x, 0.0015f);
    EXPECT_NEAR(bot.position().y, d.y, 0.0015f);
}

INSTANTIATE_TEST_SUITE_P(Recorded, DesktopReplays,
                         ::testing::Values(DesktopPlay{"L1.finish.json", LevelEnd::Finished, 27.1f, 0.515f},
                                           DesktopPlay{"L1.short.json", LevelEnd::None, 26.3f, 0.515f},
                                           DesktopPlay{"L1.die.json", LevelEnd::Died, 0, 0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.rfind('.'));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
