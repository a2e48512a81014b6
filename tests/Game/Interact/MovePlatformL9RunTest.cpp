// The platform level played by the level bot from the level list: it rides the ferry, runs
// against the belt, over the crumbling floor, bounces onto the ledge, waits for the cloud and
// takes the real door with every coin.
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Game/Scenes/LevelScripts.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;

namespace {

TEST(PlatformLevelL9, ScriptedRunReachesTheRealDoorWithEveryCoin) {
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L9"));
    h.log().Clear();
    engine::GameObject* ferry = h.Find("MovingPlatform");
    auto* crumbling = h.Find("CrumblingFloor")->GetComponent<engine::Animator>();
    ASSERT_TRUE(ferry && crumbling);
    const float ferryStart = ferry->transform().position().x;
    bool rode = false, bounced = false, crumbled = false;
    const auto script = fakeout::test::scripts::L9Finish();
    const LevelEnd end = bot.Run([&](LevelBot& b) {
        engine::GameObject* hero = h.Tagged("Player");
        rode = rode || (hero && hero->parent() == ferry && ferry->transform().position().x > ferryStart + 1);
        bounced = bounced || b.velocity().y > 12;
        crumbled = crumbled || crumbling->GetBool("Shake");
        return script(b);
    });
    ASSERT_EQ(end, LevelEnd::Finished) << "stopped at x " << bot.position().x << " y " << bot.position().y;
    EXPECT_TRUE(rode) << "the ferry carried the character";
    EXPECT_TRUE(crumbled) << "the crumbling floor started to shake under the character";
    EXPECT_TRUE(bounced) << "the bouncing floor threw the character up to the ledge";
    EXPECT_EQ(h.prefs().GetInt("L9Stars", -1), 3);
    std::string errors;
    for (const auto& e : h.log().Entries())
        if (e.level != engine::LogLevel::Info) errors += e.text + "\n";
    EXPECT_EQ(errors, "");
}

}  // namespace
