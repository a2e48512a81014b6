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
#include "Game/Scripts/Damaged/Electiric.h"
#include "Game/Scripts/Interact/Lamb.h"

using fakeout::Electiric;
using fakeout::Lamb;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Boot runs for 0.3 s before L8 is loaded on top of it, and three more frames pass before a caller
// looks up objects. A failed load ends it early with false, so callers assert the result before
// touching the scene.
bool Loaded(Harness& h) {
    if (!h.Load("Boot")) return false;
    h.Seconds(0.3);
    if (!h.Load("L8")) return false;
    h.Frames(3);
    return true;
}

// With FAKEOUT_SCREENSHOT_DIR set, pictures of the dark level along the run are kept there.
void Picture(Harness& h, const char* name) {
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character; an empty value also means no picture.
    if (const char* dir = std::getenv("FAKEOUT_SCREENSHOT_DIR"); dir && *dir)
        engine::SaveScreenshot(h.rt(), std::string(dir) + "/L8-" + name + ".png");
}

// Both signs are needed: the frames between the character's removal and the appearance of the
// death panel do not count as died yet.
bool Died(Harness& h) {
    return h.Tagged("Player") == nullptr && h.Tagged("DeadPanel") != nullptr;
}

// A small state machine plays the level. Every frame it reads the scene, picks a move and a jump
// for the current stage, applies them and steps one frame, so a decision shows its effect in the
// next round. Stages only go forward, and a stage that sets no move stands still.
TEST(L8, AScriptedRunReachesTheRealDoor) {
    Harness h;
    ASSERT_TRUE(Loaded(h));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    Character hero(h);
    auto* barrier = h.Find("ElectricBarrier")->GetComponent<Electiric>();
    engine::Transform& spinner = h.Find("Spinner")->transform();
    auto* light = h.Find("PlayerLight")->GetComponent<engine::Light2D>();

    enum class Stage { ToBarrier, WaitBarrier, ToSpinner, WaitSpinner, ToDoor, AtDoor };
    Stage stage = Stage::ToBarrier;
    // Starts from the current phase, so a barrier that is already off at the beginning is not
    // mistaken for one that has just switched off.
    Electiric::Phase lastPhase = barrier->phase();
    bool jumped = false, released = true, sawStop = false, dimmed = false;
    float lastX = hero.position().x;
    int stuck = 0;
    // The limit of 3600 frames ends a run that hangs; the assertion after the loop then reports
    // it.
    for (int frame = 0; frame < 60 * 60 && !h.Tagged("NextLevelPanel"); ++frame) {
        ASSERT_FALSE(Died(h)) << "died at x " << lastX << ", frame " << frame;
        const float x = hero.position().x;
        float move = 0;
        bool jump = false;
        switch (stage) {
            case Stage::ToBarrier:
                move = 1;
                if (x >= 3.0f) {
                    stage = Stage::WaitBarrier;
                    Picture(h, "barrier");
                }
                break;
            case Stage::WaitBarrier:
                // Go the moment it switches off: four harmless seconds to walk through.
                if (lastPhase != Electiric::Phase::Off && barrier->phase() == Electiric::Phase::Off)
                    stage = Stage::ToSpinner;
                break;
            case Stage::ToSpinner:
                move = 1;
                if (x >= 8.0f) {
                    stage = Stage::WaitSpinner;
                    Picture(h, "spinner");
                }
                break;
            case Stage::WaitSpinner: {
                // Walk under it once the bar has turned past upright and is lying down again.
                float a = std::fmod(spinner.localEulerAngles().z, 180.0f);
                // fmod keeps the sign, so -80 becomes 100. A bar looks the same after half a turn,
                // which is why 280 also counts as 100 and falls in the window below.
                if (a < 0) a += 180;
                if (a > 95 && a < 115) stage = Stage::ToDoor;
                break;
            }
            case Stage::ToDoor: {
                move = 1;
                engine::GameObject* lamp = h.Find("Lamp");
                // Stand still while it shows the stop lamp steadily, as a player would.
                if (Lamb* lamb = lamp ? lamp->GetComponent<Lamb>() : nullptr) {
                    auto* sprite = lamp->GetComponent<engine::SpriteRenderer>();
                    // The shown sprite alone decides, so a red flash during a warning also holds
                    // the character while it is visible.
                    if (sprite->sprite.source == lamb->red.source) {
                        move = 0;
                        if (!sawStop) Picture(h, "stop");
                        sawStop = true;
                    }
                }
                // Counts frames in a row in which the character pushes but gains less than 0.005.
                // Standing still on purpose resets it, so a wait at the light does not end in a
                // jump.
                stuck = (move != 0 && x - lastX < 0.005f) ? stuck + 1 : 0;
                // One jump is planned past x 22.6; the thirteenth stuck frame in a row forces
                // another. A forced jump before 22.6 sets the same flag and so replaces the
                // planned one.
                if ((!jumped && x > 22.6f) || stuck > 12) {
                    jump = true;
                    jumped = true;
                    stuck = 0;
                }
                if (x > 27.5f) {
                    stage = Stage::AtDoor;
                    Picture(h, "door");
                }
                break;
            }
            case Stage::AtDoor:
                engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
                break;
        }
        if (std::getenv("FAKEOUT_TRACE_RUN") && frame % 10 == 0)
            std::fprintf(stderr, "frame %d stage %d x %.2f y %.2f light %.2f\n", frame,
                         static_cast<int>(stage), x, hero.position().y, light->intensity);
        if (light->intensity < 0.6f) dimmed = true;
        // Updated after the switch, so that the barrier stage compares this frame's phase with the
        // one before.
        lastPhase = barrier->phase();
        lastX = x;
        hero.Hold(move);
        if (jump) {
            // The press lasts one frame: the next round without a jump releases it.
            hero.PressJump();
            released = false;
        } else if (!released) {
            hero.ReleaseJump();
            released = true;
        }
        h.Frames(1);
    }
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }));
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L8");
    // The default of -1 tells a missing entry from a stored zero.
    EXPECT_EQ(h.prefs().GetInt("L8Stars", -1), 3);
    EXPECT_TRUE(sawStop) << "the red/green light was met";
    EXPECT_TRUE(dimmed) << "the character's light fades while it runs";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// The obvious door behind the start vanishes over spikes and starts a countdown that walking
// out again does not stop.
TEST(L8, TheDoorBehindTheStartIsAFakeThatKills) {
    Harness h;
    ASSERT_TRUE(Loaded(h));
    Character hero(h);
    auto* door = h.Find("FakeDoor")->GetComponent<engine::SpriteRenderer>();
    hero.Hold(-1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return !door->enabled(); }));
    // The countdown is measured from the frame in which the door vanishes. If leaving restarted
    // it, the death would come later than the expected time below.
    const double entered = h.rt().time().time;
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return door->enabled(); })) << "back once the character is out";
    hero.Hold(0);
    ASSERT_TRUE(RunUntil(h, 4, [&] { return Died(h); }));
    EXPECT_NEAR(h.rt().time().time - entered, 3.405, 2 * h.frameTime());
}

}  // namespace
