// The level built on the floor-button puzzles, played through to its real door: push the
// crate into the pit (it holds the gate's button), then press the plates by their pips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/Input/Input.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/LevelScripts.h"
#include "Interact/ButtonComboSequence.h"
#include "Interact/ButtonController.h"
#include "Interact/ButtonLock.h"
#include "Support/LevelBot.h"

using fakeout::ButtonComboSequence;
using fakeout::ButtonController;
using fakeout::ButtonLock;
using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;
using namespace fakeout::test::scenes;

namespace {

TEST(Level7, PushTheCrateThenPressThePlatesByTheirPipsToReachTheDoor) {
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L7"));
    auto* gate = h.Get<ButtonLock>("GateLock");
    auto* plates = h.Get<ButtonComboSequence>("PlateSign");
    engine::GameObject* vault = h.Find("Vault");
    ASSERT_TRUE(gate && plates && vault);
    EXPECT_FALSE(gate->IsOpen());
    int gateOpenedAt = -1, firstStepAt = -1, vaultOpenedAt = -1;
    const auto script = fakeout::test::scripts::L7Finish();
    const LevelEnd end = bot.Run([&](LevelBot& b) {
        if (gateOpenedAt < 0 && gate->IsOpen()) gateOpenedAt = b.frame();
        if (firstStepAt < 0 && plates->Step() == 1) firstStepAt = b.frame();
        if (vaultOpenedAt < 0 && !vault->activeSelf()) vaultOpenedAt = b.frame();
        return script(b);
    });
    ASSERT_EQ(end, LevelEnd::Finished) << "stopped at x " << bot.position().x;
    // The crate drops into the pit onto the gate's button, and the gate stays open.
    EXPECT_GE(gateOpenedAt, 0);
    EXPECT_TRUE(h.Get<ButtonController>("GateButton")->active);
    EXPECT_TRUE(gate->IsOpen()) << "the crate still holds the gate";
    EXPECT_GT(firstStepAt, gateOpenedAt);
    EXPECT_TRUE(h.log().Contains("Yanlış buton!")) << "walking over two and three first was wrong";
    EXPECT_GT(vaultOpenedAt, firstStepAt) << "one, then two: the vault opens";
    EXPECT_EQ(h.prefs().GetInt("L7Stars", -1), 3);
}

}  // namespace
