// The enemy level played by the level bot from the level list: it waits for the patroller's
// pause, the hopper's landing and the gun's shot, and reaches the door with every coin.
#include <gtest/gtest.h>

#include "Game/Scenes/LevelScripts.h"
#include "Game/Scripts/Damaged/Gun.h"
#include "Game/Scripts/Enemy/JumperEnemy.h"
#include "Game/Scripts/Enemy/WalkEnmy.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;

namespace {

TEST(EnemyLevelRun, BotWaitsForTheGapsAndReachesTheDoor) {
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L10"));
    auto* walker = h.Get<fakeout::WalkEnmy>("Patroller");
    auto* hopper = h.Get<fakeout::JumperEnemy>("Hopper");
    auto* gun = h.Get<fakeout::Gun>("Dropper");
    ASSERT_TRUE(walker && hopper && gun);
    const float walkerHome = walker->transform().position().x;
    bool walkerWalked = false, hopperHopped = false, gunFired = false;
    const auto script = fakeout::test::scripts::L10Finish();
    const LevelEnd end = bot.Run([&](LevelBot& b) {
        walkerWalked = walkerWalked || std::abs(walker->transform().position().x - walkerHome) > 1;
        hopperHopped = hopperHopped || hopper->transform().position().y > 1;
        gunFired = gunFired || gun->LastBullet() != nullptr;
        return script(b);
    });
    ASSERT_EQ(end, LevelEnd::Finished) << "stopped at x " << bot.position().x << " y " << bot.position().y;
    EXPECT_TRUE(walkerWalked && hopperHopped && gunFired) << "every enemy acted while the character passed";
    EXPECT_EQ(h.prefs().GetInt("L10Stars", -1), 3);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
