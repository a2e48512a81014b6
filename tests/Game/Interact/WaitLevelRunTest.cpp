// The stand-still level can be finished: a scripted player runs through it, tries the pause
// menu (which does not pause), stands still until the door shows and takes the real door.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/CoinManager.h"
#include "Game/Scripts/Interact/Wait.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Plays the level as a small state machine: each turn of the loop reads the position, handles the
// jump key, runs the current step and then advances a frame. The steps only move forward, so a run
// that gets stuck stays in one step until the loop runs out.
TEST(StandStillLevel, ScriptedRunTakesTheRevealedDoorAfterTryingTheFakePause) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L11"));
    // Drops what loading wrote, so that the check for an empty list of warnings and errors at the
    // end judges the run alone.
    h.log().Clear();
    h.Frames(2);
    Character hero(h);
    auto* label = h.Find("Countdown")->GetComponent<engine::Text>();
    auto* wait = h.Get<fakeout::Wait>("StandStill");
    ASSERT_TRUE(label && wait);
    EXPECT_EQ(h.Tagged("Door"), nullptr) << "the door is hidden as the level starts";
    EXPECT_EQ(label->text, "5");

    // Touch down and touch up need a frame each. A tap therefore moves the game on by two frames,
    // and values read at the top of the loop, such as p and now, are older than the state after
    // it.
    auto tap = [&](engine::Vec2 at) {
        engine::Input(h.rt()).InjectTouch(0, at, engine::TouchPhase::Began);
        h.Frames(1);
        engine::Input(h.rt()).InjectTouch(0, at, engine::TouchPhase::Ended);
        h.Frames(1);
    };
    // The numeric value appears in the trace and in the "stuck at step" message, counted from 0:
    // step 4 is StandStill, step 7 is Enter.
    enum class Step { RunToPause, PausedRun, Resume, ToDoorSpot, StandStill, Fidget, StandAgain, Enter };
    Step step = Step::RunToPause;
    bool jumping = false, sawPausedMenuRun = false, fidgetReset = false;
    double stillSince = -1;
    // 2400 turns, about 40 seconds of play, bound the run; taps and the fidget add a few frames on
    // top. The panel at the end of the level stops the loop early.
    for (int frame = 0; frame < 60 * 40 && !h.Tagged("NextLevelPanel"); ++frame) {
        ASSERT_NE(hero.root(), nullptr) << "the character died at frame " << frame;
        const engine::Vec3 p = hero.position();
        const double now = h.rt().time().time;
        // Set this environment variable to get a line on stderr for every tenth turn, useful when
        // a change to the level breaks the route.
        if (std::getenv("FAKEOUT_TRACE_RUN") && frame % 10 == 0)
            std::fprintf(stderr, "frame %d step %d x %.2f y %.2f label %s\n", frame, static_cast<int>(step),
                         p.x, p.y, label->text.c_str());
        // Jumps over the spike gap and onto the ledge.
        const bool jumpHere = (p.x > 3.4f && p.x < 4) || (p.x > 13.6f && p.x < 14.2f);
        // The key is pressed once on entering a window and released once on leaving it: pressed at
        // x = 3.5, still held at 3.9, let go at 4.0. Both windows lie well before the door spot,
        // so no held jump disturbs the countdown there.
        if (jumpHere && !jumping) {
            hero.PressJump();
            jumping = true;
        } else if (!jumpHere && jumping) {
            hero.ReleaseJump();
            jumping = false;
        }
        switch (step) {
            case Step::RunToPause:
                hero.Hold(1);
                // Past the gap: the menu's buttons are solid, and a jump under them falls short.
                if (p.x > 7) {
                    tap(UiCentre(h, "PauseButton"));
                    ASSERT_NE(h.Find("FakePausedPanel"), nullptr);
                    step = Step::PausedRun;
                }
                break;
            case Step::PausedRun:
                // The menu shows, yet time runs and the character climbs the ledge.
                EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
                // No Hold call is needed in this step: the value 1 from RunToPause stays in force
                // and carries the character from 7 past 16, beyond the second jump window.
                if (p.x > 16) {
                    sawPausedMenuRun = true;
                    step = Step::Resume;
                }
                break;
            case Step::Resume: {
                auto* cam = h.Tagged("MainCamera")->GetComponent<engine::Camera>();
                // The resume button is an object in the world, so its position has to go through
                // the camera to become a screen point, unlike the pause button, which UiCentre
                // locates on the canvas.
                tap(cam->WorldToScreenPoint(h.Find("FakeResume")->transform().position().xy()));
                EXPECT_EQ(h.Find("FakePausedPanel"), nullptr);
                step = Step::ToDoorSpot;
                break;
            }
            case Step::ToDoorSpot:
                hero.Hold(p.x < 25.5f ? 1.0f : 0.0f);
                EXPECT_EQ(h.Tagged("Door"), nullptr) << "no door while the character runs";
                if (p.x >= 25.5f) {
                    step = Step::StandStill;
                    stillSince = now;
                }
                break;
            case Step::StandStill:
                hero.Hold(0);
                // Waiting until the count has visibly dropped makes the return to "5" in the next
                // step meaningful.
                if (label->text == "2") step = Step::Fidget;
                break;
            case Step::Fidget:
                // A short tap of the arrow starts the count again from full.
                hero.Hold(-0.3f);
                h.Frames(1);
                hero.Hold(0);
                h.Frames(1);
                // The second frame already counts down again, but the label rounds up, so about
                // 4.98 seconds left still reads "5".
                fidgetReset = label->text == "5";
                stillSince = now;
                step = Step::StandAgain;
                break;
            case Step::StandAgain:
                hero.Hold(0);
                if (h.Tagged("Door")) {
                    EXPECT_EQ(label->text, "0");
                    // stillSince was read before the two frames of the fidget, so the measured
                    // time runs slightly over 5. The tolerance of 0.1 is six frames and covers
                    // that.
                    EXPECT_NEAR(now - stillSince, 5.0, 0.1) << "shown after a full count of standing still";
                    step = Step::Enter;
                }
                break;
            case Step::Enter:
                hero.Hold(p.x < 26.9f ? 1.0f : 0.0f);
                // The press is sent again on each turn from 26.6 on while the character walks up
                // to 26.9, so the run does not depend on one exact frame for entering the door.
                if (p.x >= 26.6f)
                    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
                break;
        }
        h.Frames(1);
    }
    // The loop may also have ended by running out of turns; this allows 3 more seconds and
    // otherwise reports where the run stopped.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }))
        << "stuck at step " << static_cast<int>(step) << " x " << hero.position().x;
    EXPECT_TRUE(sawPausedMenuRun);
    EXPECT_TRUE(fidgetReset) << "a move restarted the countdown";
    EXPECT_TRUE(wait->DoorShown());
    EXPECT_EQ(h.prefs().GetString("CurrentLevel", ""), "L11");
    // The default of -1 separates "nothing was saved" from a saved count of 0 stars.
    EXPECT_EQ(h.prefs().GetInt("L11Stars", -1), 3) << "every coin on the way";
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 0) << "the real end of the level stops time";
    // Warnings count as well as errors. Joining the texts and comparing with an empty string makes
    // a failure print the messages themselves.
    std::string errors;
    for (const auto& e : h.log().Entries())
        if (e.level != engine::LogLevel::Info) errors += e.text + "\n";
    EXPECT_EQ(errors, "");
}

}  // namespace
