// The key level played to its real door by a small bot: the lever lays the bridge over the
// spike pit, the character picks up the key on the way, the key flies into the lock, the gate
// rises and the real door behind it is entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Engine/Animation/Animator.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/RenderModule.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/LevelScripts.h"
#include "Global/Levels.h"
#include "Interact/Key.h"
#include "Interact/Lock.h"
#include "Interact/Switch.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A press held for one frame: an injected action holds until released, and only a new press
// sets the interact flag again.
void TapInteract(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
    h.Frames(1);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
}

std::string Errors(Harness& h) {
    std::string errors;
    for (const auto& e : h.log().Entries())
        if (e.level == engine::LogLevel::Error) errors += e.text + "\n";
    return errors;
}

TEST(KeyLevelRun, LeverBridgeKeyLockGateAndTheRealDoor) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L6"));
    h.log().Clear();
    auto* lever = h.Get<fakeout::Switch>("Lever");
    auto* key = h.Get<fakeout::Key>("Key");
    auto* lock = h.Get<fakeout::Lock>("Lock");
    engine::GameObject* bridge = h.Find("Lever")->FindChild("WhenOn");
    engine::GameObject* gate = h.Find("Gate");
    ASSERT_TRUE(lever && key && lock && bridge && gate);
    bool pitOpenAtStart = false;
    // Set FAKEOUT_SCREENSHOT_DIR to see the level at a few moments of the run.
    const char* shots = std::getenv("FAKEOUT_SCREENSHOT_DIR");
    const auto script = fakeout::test::scripts::L6Finish();
    const auto end = bot.Run([&](fakeout::test::LevelBot& b) {
        if (b.frame() == 2) pitOpenAtStart = !bridge->activeSelf();
        if (shots && *shots && b.frame() % 100 == 0)
            engine::SaveScreenshot(h.rt(), std::string(shots) + "/L6-" + std::to_string(b.frame()) + ".png");
        return script(b);
    });
    ASSERT_EQ(end, fakeout::test::LevelEnd::Finished) << "stopped at x " << bot.position().x;
    EXPECT_TRUE(pitOpenAtStart) << "the pit is open until the lever is thrown";
    EXPECT_TRUE(lever->active);
    EXPECT_TRUE(bridge->activeSelf());
    EXPECT_TRUE(lock->active) << "the key opened the lock";
    EXPECT_FALSE(key->gameObject()->activeSelf());
    EXPECT_FALSE(gate->GetComponent<engine::Collider2D>()->enabled()) << "the gate let the character through";
    EXPECT_TRUE(h.Find("DoorLamp")->GetComponent<engine::Animator>()->GetBool("Active"));
    EXPECT_EQ(h.prefs().GetInt("L6Stars", -1), 3);
    EXPECT_EQ(Errors(h), "");
}

// Without the key the gate holds: the character runs into it and the door stays out of reach.
TEST(KeyLevelRun, TheGateHoldsWhileTheLockIsShut) {
    Harness h;
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    ASSERT_TRUE(h.Load("L6"));
    h.Frames(3);
    Character hero(h);
    h.Find("Key")->SetActive(false);
    auto* lever = h.Get<fakeout::Switch>("Lever");
    for (int frame = 0; frame < 60 * 8; ++frame) {
        if (!lever->active && hero.position().x > 3.0f) {
            hero.Hold(0);
            TapInteract(h);
        } else {
            hero.Hold(1);
        }
        h.Frames(1);
    }
    ASSERT_NE(hero.root(), nullptr);
    EXPECT_LT(hero.position().x, 21.0f);
    EXPECT_GT(hero.position().x, 20.0f) << "it stands at the gate";
    EXPECT_FALSE(h.Get<fakeout::Lock>("Lock")->active);
}

}  // namespace
