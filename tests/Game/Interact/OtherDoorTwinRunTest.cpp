// The key level's twin: the passage door of "L6" leads into "L6Back", whose door back leads to
// "L6" again, and the twin itself can be finished at its own real door, with the stars recorded
// under the level's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "Engine/Input/Input.h"
#include "Engine/Render/RenderModule.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Lock.h"
#include "Interact/OtherDoor.h"
#include "Interact/Switch.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Runs one frame with the input down, so a tap takes a frame beyond those the calling loop counts.
// The release is injected last and takes effect with the next frame the caller runs.
void TapInteract(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
    h.Frames(1);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
}

// Walks right to the passage door of "L6" and uses it; true once "L6Back" is running.
bool ThroughThePassage(Harness& h) {
    Character hero(h);
    auto* lever = h.Get<fakeout::Switch>("Lever");
    // At most 600 passes, about 10 s at 60 frames per second. If the door is not reached in that
    // time, the wait at the end fails and the result is false.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        if (!hero.root()) return false;
        const float x = hero.position().x;
        // Tested before the door, so the walk stops here and taps again on each pass until the
        // lever is on.
        if (!lever->active && x > 3.0f) {
            hero.Hold(0);
            TapInteract(h);
        } else if (x > 17.8f) {
            hero.Hold(0);
            TapInteract(h);
            // One tap is enough for the door, and leaving the loop also ends the use of the lever
            // pointer, which belongs to the scene about to be unloaded.
            break;
        } else {
            hero.Hold(1);
        }
        h.Frames(1);
    }
    // The scene name alone is not enough: callers go on to use the character, so it must exist as
    // well.
    return RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "L6Back" && h.Tagged("Player"); });
}

TEST(TwinRun, ThePassageLeadsToTheTwinWhichCanBeFinished) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L6"));
    h.Frames(3);
    ASSERT_EQ(h.prefs().GetString("CurrentLevel"), "L6");
    ASSERT_TRUE(ThroughThePassage(h));
    h.Frames(3);
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L6") << "the twin keeps the level's name";

    Character hero(h);
    auto* lever = h.Get<fakeout::Switch>("Lever");
    engine::GameObject* thorns = h.Find("Lever")->FindChild("WhenOff");
    ASSERT_TRUE(lever && thorns);
    EXPECT_TRUE(thorns->activeSelf());
    const bool trace = std::getenv("FAKEOUT_TRACE_RUN") != nullptr;
    // Set FAKEOUT_SCREENSHOT_DIR to see the twin at a few moments of the run.
    const char* shots = std::getenv("FAKEOUT_SCREENSHOT_DIR");
    // Does nothing unless the screenshot variable is set and not empty, so ordinary runs write no
    // pictures.
    auto picture = [&](const char* moment) {
        if (shots && *shots)
            engine::SaveScreenshot(h.rt(), std::string(shots) + "/L6Back-" + moment + ".png");
    };
    picture("start");
    // False while a jump is held. A jump pressed late in one pass is let go at the top of the
    // next, so it is held for one frame.
    bool released = true;
    const float jumpAt[] = {11.3f, 16.6f};  // the star above the thorns, the key above the path
    size_t next = 0;
    for (int frame = 0; frame < 60 * 30 && !h.Tagged("NextLevelPanel"); ++frame) {
        ASSERT_NE(hero.root(), nullptr) << "the character died at frame " << frame;
        const float x = hero.position().x;
        if (trace && frame % 10 == 0)
            std::fprintf(stderr, "frame %d x %.2f y %.2f\n", frame, x, hero.position().y);
        if (!released) {
            hero.ReleaseJump();
            released = true;
        }
        if (frame == 130) picture("thorns");
        if (frame == 260) picture("key");
        if (!lever->active && x > 4.5f) {
            hero.Hold(0);
            // Repeated on each pass until the lever reports active; the character waits here
            // because the thorns further on are still out.
            TapInteract(h);
        } else if (x > 27.4f) {
            hero.Hold(0);
            TapInteract(h);
        } else {
            hero.Hold(1);
        }
        // Takes the thresholds in order and uses each once, so they must be sorted by rising x.
        // Passing 11.3 gives the first jump and moves on to 16.6.
        if (next < std::size(jumpAt) && x > jumpAt[next]) {
            hero.PressJump();
            released = false;
            ++next;
        }
        h.Frames(1);
    }
    // The loop also ends when its frames run out, so this is what proves the level was finished.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }));
    EXPECT_FALSE(thorns->activeSelf()) << "the lever cleared the thorns";
    EXPECT_TRUE(h.Get<fakeout::Lock>("Lock")->active);
    // The default of -1 tells a missing entry from a recorded zero.
    EXPECT_EQ(h.prefs().GetInt("L6Stars", -1), 2);
    EXPECT_FALSE(h.prefs().HasKey("L6BackStars"));
}

TEST(TwinRun, TheDoorBackLeadsToTheLevelFromItsStart) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L6"));
    h.Frames(3);
    ASSERT_TRUE(ThroughThePassage(h));
    h.Frames(3);
    Character hero(h);
    // The door back lies to the left of where the character starts in the twin.
    hero.Hold(-1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return hero.position().x < -3.6f; }));
    hero.Hold(0);
    TapInteract(h);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "L6"; }));
    h.Frames(3);
    // The handle was made in the twin and is now read for the character of the newly loaded level.
    ASSERT_NE(hero.root(), nullptr);
    EXPECT_NEAR(hero.position().x, -3, 0.1) << "the level starts again";
    // ThroughThePassage switched this lever on, so finding it off shows that the level was loaded
    // afresh.
    EXPECT_FALSE(h.Get<fakeout::Switch>("Lever")->active);
}

}  // namespace
