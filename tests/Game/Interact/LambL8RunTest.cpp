// The dark level: the door behind the start is fake, the barrier has to be timed, the spinner
// passed under and the red/green light obeyed on the way to the real door.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/LevelScripts.h"
#include "Game/Scripts/Damaged/Electiric.h"
#include "Game/Scripts/Interact/Lamb.h"
#include "Support/LevelBot.h"

using fakeout::Electiric;
using fakeout::Lamb;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Boot runs for 0.3 s before the level is loaded, and the level gets three frames to start. False
// as soon as one of the loads fails.
bool Loaded(Harness& h) {
    if (!h.Load("Boot")) return false;
    h.Seconds(0.3);
    if (!h.Load("L8")) return false;
    h.Frames(3);
    return true;
}

// With FAKEOUT_SCREENSHOT_DIR set, pictures of the dark level along the run are kept there.
void Picture(Harness& h, const char* name) {
    // An unset or empty variable means no picture. The file name depends on the given name alone,
    // so repeated calls with one name share a path.
    if (const char* dir = std::getenv("FAKEOUT_SCREENSHOT_DIR"); dir && *dir)
        engine::SaveScreenshot(h.rt(), std::string(dir) + "/L8-" + name + ".png");
}

// Asks for both signs of a death: the character's object is gone and the death panel is up.
bool Died(Harness& h) {
    return h.Tagged("Player") == nullptr && h.Tagged("DeadPanel") != nullptr;
}

TEST(L8, AScriptedRunReachesTheRealDoor) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L8"));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    auto* light = h.Find("PlayerLight")->GetComponent<engine::Light2D>();
    bool sawStop = false, dimmed = false;
    const auto script = fakeout::test::scripts::L8Finish();
    const auto end = bot.Run([&](fakeout::test::LevelBot& b) {
        // Looked up anew each frame and checked for null. The stop phase is recognised by the lamp
        // showing its own red sprite, and once seen it stays noted.
        if (engine::GameObject* lamp = h.Find("Lamp"))
            if (Lamb* lamb = lamp->GetComponent<Lamb>())
                sawStop = sawStop ||
                          lamp->GetComponent<engine::SpriteRenderer>()->sprite.source == lamb->red.source;
        dimmed = dimmed || light->intensity < 0.6f;
        if (sawStop) Picture(h, "stop");
        // The script steers after the observations, so they show the state before this frame's
        // input.
        return script(b);
    });
    ASSERT_EQ(end, fakeout::test::LevelEnd::Finished) << "stopped at x " << bot.position().x;
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L8");
    EXPECT_EQ(h.prefs().GetInt("L8Stars", -1), 3);
    EXPECT_TRUE(sawStop) << "the red/green light was met";
    EXPECT_TRUE(dimmed) << "the character's light fades while it runs";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(L8, TheDoorBehindTheStartIsAFakeThatKills) {
    Harness h;
    ASSERT_TRUE(Loaded(h));
    Character hero(h);
    auto* door = h.Find("FakeDoor")->GetComponent<engine::SpriteRenderer>();
    // The fake door lies to the left of the start. Its renderer going off is the sign that the
    // character has entered.
    hero.Hold(-1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return !door->enabled(); }));
    // The countdown is measured from here. Walking out again doesn't stop it: death follows about
    // 3.405 s after entering, give or take two frames.
    const double entered = h.rt().time().time;
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return door->enabled(); })) << "back once the character is out";
    hero.Hold(0);
    ASSERT_TRUE(RunUntil(h, 4, [&] { return Died(h); }));
    EXPECT_NEAR(h.rt().time().time - entered, 3.405, 2 * h.frameTime());
}

}  // namespace
