// The level built on the floor-button puzzles, played through to its real door: push the
// crate into the pit (it holds the gate's button), then press the plates by their pips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/Input/Input.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/ButtonComboSequence.h"
#include "Interact/ButtonController.h"
#include "Interact/ButtonLock.h"

using fakeout::ButtonComboSequence;
using fakeout::ButtonController;
using fakeout::ButtonLock;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

struct Bot {
    Harness& h;
    Character hero{h};
    bool trace = std::getenv("FAKEOUT_TRACE_RUN") != nullptr;

    float x() { return hero.position().x; }
    // Runs until the condition holds; fails when the character dies or time runs out.
    template <class F>
    bool Until(const char* what, double seconds, F&& condition) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (!hero.root()) {
                ADD_FAILURE() << "the character died before " << what;
                return false;
            }
            if (condition()) return true;
            if (trace && frame % 10 == 0)
                std::fprintf(stderr, "%s: x %.2f y %.2f\n", what, x(), hero.position().y);
            h.Frames(1);
        }
        ADD_FAILURE() << "timed out before " << what << " at x " << x();
        return false;
    }
    void Jump() {
        hero.PressJump();
        h.Frames(1);
        hero.ReleaseJump();
    }
};

TEST(Level7, PushTheCrateThenPressThePlatesByTheirPipsToReachTheDoor) {
    Harness h;
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    ASSERT_TRUE(h.Load("L7"));
    h.Frames(3);
    Bot bot{h};
    auto* gate = h.Get<ButtonLock>("GateLock");
    auto* plates = h.Get<ButtonComboSequence>("PlateSign");
    engine::GameObject* vault = h.Find("Vault");
    ASSERT_TRUE(gate && plates && vault);
    EXPECT_FALSE(gate->isOpen());

    // The crate drops into the pit onto the gate's button, and the gate stays open.
    bot.hero.Hold(1);
    ASSERT_TRUE(bot.Until("the gate opens", 8, [&] { return gate->isOpen(); }));
    EXPECT_TRUE(h.Get<ButtonController>("GateButton")->active);
    ASSERT_TRUE(bot.Until("the plate with one pip", 8, [&] { return plates->step() == 1; }));
    EXPECT_TRUE(h.log().Contains("Yanlış buton!")) << "walking over two and three first was wrong";

    // Back to two, jumping over three on the way.
    ASSERT_TRUE(bot.Until("leaving plate one", 3, [&] { return bot.x() > 18.9f; }));
    bot.hero.Hold(-1);
    ASSERT_TRUE(bot.Until("the jump over three", 3, [&] { return bot.x() < 16.5f; }));
    bot.Jump();
    ASSERT_TRUE(bot.Until("plate two", 3, [&] { return plates->step() == 2; }));
    bot.hero.Hold(1);
    ASSERT_TRUE(bot.Until("the vault opens", 3, [&] { return !vault->activeSelf(); }));
    EXPECT_TRUE(gate->isOpen()) << "the crate still holds the gate";

    ASSERT_TRUE(bot.Until("the door", 8, [&] { return bot.x() > 27.2f; }));
    bot.hero.Hold(0);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
    ASSERT_TRUE(bot.Until("the next-level panel", 4, [&] { return h.Tagged("NextLevelPanel") != nullptr; }));
    EXPECT_EQ(h.prefs().GetInt("L7Stars", -1), 3);
}

}  // namespace
