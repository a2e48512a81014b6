// The fake pause menu of the stand-still level: pause shows a menu over a game that runs on;
// its world-space buttons call the menu controller's handlers by their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/CameraController.h"
#include "Game/Scripts/Interact/FakePausedPanel.h"
#include "Game/Scripts/Interact/FakePausedPanelButton.h"
#include "Game/Scripts/UI/UIButtonsController.h"

using fakeout::CameraController;
using fakeout::FakePausedPanelButton;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Opens the level the way the game does, through Boot first, and offers the taps and lookups the
// tests share. It keeps a reference to the harness, so the harness has to be declared before it.
struct Level {
    explicit Level(Harness& h) : h(h), hero(h) {
        EXPECT_TRUE(h.Load("Boot"));
        h.Seconds(0.3);
        EXPECT_TRUE(h.Load("L11"));
        h.Frames(2);
        // Messages from loading are dropped, so the log holds only what the test itself causes.
        h.log().Clear();
    }
    Harness& h;
    Character hero;

    // Null stands for a hidden menu, because the lookup by name skips inactive objects. It is
    // looked up anew on each call, so no stale pointer is kept across a scene change.
    engine::GameObject* menu() { return h.Find("FakePausedPanel"); }
    engine::GameObject* camera() { return h.Tagged("MainCamera"); }
    bool cameraFollows() { return camera()->GetComponent<CameraController>()->enabled(); }

    // For controls on the canvas. The centre is used as a screen point without conversion, so it
    // relies on canvas units and screen pixels being the same.
    engine::Vec2 UiCentre(const std::string& name) {
        auto r = h.Find(name)->GetComponent<engine::RectTransform>()->CanvasRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // For the fake buttons, which are world objects: their place on the screen depends on where
    // the camera is at the time of the call, so compute it just before the tap.
    engine::Vec2 ScreenOf(const std::string& worldObject) {
        return camera()->GetComponent<engine::Camera>()->WorldToScreenPoint(
            h.Find(worldObject)->transform().position().xy());
    }
    // One finger down and up again on a screen point.
    void Tap(engine::Vec2 screen, int finger = 0) {
        // A frame runs after each event, so the press and the release are seen separately. The
        // checks after a tap therefore see the state two frames on.
        engine::Input(h.rt()).InjectTouch(finger, screen, engine::TouchPhase::Began);
        h.Frames(1);
        engine::Input(h.rt()).InjectTouch(finger, screen, engine::TouchPhase::Ended);
        h.Frames(1);
    }
    void PressPause() { Tap(UiCentre("PauseButton")); }

    // Collects the log lines about touches in the order they were written: the position, what the
    // ray hit, the object, and the note for an unknown one. The texts must match the logged ones
    // exactly, or a line is silently left out of the counts.
    std::vector<std::string> TouchLines() {
        std::vector<std::string> out;
        for (const auto& e : h.log().Entries())
            if (e.text.starts_with("Tıklanan") || e.text.starts_with("Raycast") ||
                e.text == "Unknown object clicked.")
                out.push_back(e.text);
        return out;
    }
};

TEST(FakePausedPanel, ThePauseButtonShowsTheMenuButTheGameRunsOnAndTheCameraStops) {
    Harness h;
    Level level(h);
    ASSERT_EQ(level.menu(), nullptr) << "hidden as the level starts";
    level.PressPause();
    ASSERT_NE(level.menu(), nullptr);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
    EXPECT_NE(h.Tagged("GamePanel"), nullptr) << "the game panel and its controls stay";
    EXPECT_NE(h.Find("RightButton"), nullptr);
    EXPECT_TRUE(level.hero.driver()->enabled());
    EXPECT_FALSE(level.cameraFollows());
    // Compared exactly below: with following switched off the camera must not move at all, however
    // far the character runs.
    const engine::Vec3 cameraAt = level.camera()->transform().position();
    const float x0 = level.hero.position().x;
    level.hero.Hold(1);
    h.Seconds(1.2);
    EXPECT_GT(level.hero.position().x, x0 + 4) << "the character keeps responding";
    EXPECT_EQ(level.camera()->transform().position(), cameraAt) << "the camera stays where it was";
    // A second press of pause is undone within its frame.
    level.PressPause();
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
    EXPECT_TRUE(level.hero.driver()->enabled());
    EXPECT_NE(h.Tagged("GamePanel"), nullptr);
}

// The menu's buttons are solid world objects: the character jumping under the lowest row bumps
// its head, and the camera does not follow it out of view.
TEST(FakePausedPanel, TheCharacterBumpsIntoTheMenuAndCanRunOutOfView) {
    Harness h;
    Level level(h);
    level.PressPause();
    // FakeSound sits in the lowest row, the first thing a jump from below meets.
    const float under = h.Find("FakeSound")->transform().position().x;
    // Returns the highest y reached, not the rise, so two results can be compared only when both
    // jumps start from the same ground. The button is let go after the same 25 frames each time,
    // which keeps the jumps equal apart from the menu.
    auto jumpHeight = [&] {
        level.hero.PressJump();
        float top = level.hero.position().y;
        for (int i = 0; i < 60; ++i) {
            h.Frames(1);
            top = std::max(top, level.hero.position().y);
            if (i == 24) level.hero.ReleaseJump();
        }
        return top;
    };
    level.hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return level.hero.position().x > under; }));
    level.hero.Hold(0);
    // Lets the character come to rest, so both jumps start from a standstill on the same spot.
    h.Seconds(0.3);
    const float bumped = jumpHeight();
    // Resuming removes the menu without moving the character, so the second jump measures the same
    // place with nothing overhead.
    level.Tap(level.ScreenOf("FakeResume"));
    ASSERT_EQ(level.menu(), nullptr);
    const float free = jumpHeight();
    EXPECT_LT(bumped, free - 0.2f) << "the settings row stopped the jump";
    // Over the gap with the camera following, then pause and run on out of its view.
    level.hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return level.hero.position().x > 3.4f; }));
    level.hero.PressJump();
    h.Seconds(0.3);
    level.hero.ReleaseJump();
    ASSERT_TRUE(RunUntil(h, 2, [&] { return level.hero.position().x > 8; }));
    // Pausing only now, past the gap, fixes the camera where it has followed to; from here the
    // character can outrun it.
    level.PressPause();
    const engine::Vec3 pausedAt = level.camera()->transform().position();
    ASSERT_TRUE(RunUntil(h, 2, [&] { return level.hero.position().x > 13.6f; }));
    level.hero.PressJump();
    h.Seconds(0.3);
    level.hero.ReleaseJump();
    auto* cam = level.camera()->GetComponent<engine::Camera>();
    ASSERT_TRUE(RunUntil(h, 3, [&] {
        // Setting the variable prints the path, which helps when the jump points have to be
        // retuned after a change of the level. It does not affect the result.
        if (std::getenv("FAKEOUT_TRACE_RUN") && level.hero.root())
            std::fprintf(stderr, "x %.2f y %.2f\n", level.hero.position().x, level.hero.position().y);
        // The wait also ends when the character is gone, and that test comes first because there
        // is no position to read then. The check after the loop tells the two endings apart.
        return !level.hero.root() || cam->WorldToScreenPoint(level.hero.position().xy()).x > 1950;
    }));
    ASSERT_NE(level.hero.root(), nullptr) << "the character died";
    EXPECT_NE(level.menu(), nullptr);
    EXPECT_EQ(level.camera()->transform().position(), pausedAt) << "the camera stayed behind";
}

TEST(FakePausedPanel, ResumeTakesTheMenuAwayAndTheCameraFollowsAgain) {
    Harness h;
    Level level(h);
    level.PressPause();
    // The level opens with the camera at rest on its left bound: take the character well to
    // its right while the menu holds the camera.
    level.hero.root()->transform().SetPosition({12, 0.5f, 0});
    // The camera has half a second to react to the jump in position and must not, since the menu
    // is still up.
    h.Seconds(0.5);
    const engine::Vec3 cameraAt = level.camera()->transform().position();
    level.Tap(level.ScreenOf("FakeResume"));
    EXPECT_EQ(level.menu(), nullptr);
    EXPECT_TRUE(level.cameraFollows());
    h.Seconds(0.5);
    // The character is far to the right of the resting camera, so a camera that follows again has
    // to move by more than 1 in half a second.
    EXPECT_GT(level.camera()->transform().position().x, cameraAt.x + 1);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
    const std::vector<std::string> lines = level.TouchLines();
    // All three lines come from the tap on resume. The earlier tap on pause adds none, although
    // the log was not cleared in between.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Raycast sonucu: FakeResume");
    EXPECT_EQ(lines[2], "Tıklanan 2D obje: FakeResume");
}

TEST(FakePausedPanel, TouchesOffTheButtonsOnlyLogWhatTheyHit) {
    Harness h;
    Level level(h);
    level.PressPause();
    h.log().Clear();
    // The sky above the menu: no collider; only the position is logged.
    level.Tap({960.5f, 1040.25f});
    std::vector<std::string> lines = level.TouchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Tıklanan pozisyon: (960.50, 1040.25)");
    // The character and the floor are colliders of other objects.
    for (const char* other : {"Player", "Start"}) {
        SCOPED_TRACE(other);
        h.log().Clear();
        // The floor well away from the on-screen arrows.
        engine::Vec2 at = std::string(other) == "Player"
                              ? level.ScreenOf("Player")
                              : level.camera()->GetComponent<engine::Camera>()->WorldToScreenPoint(
                                    {level.hero.position().x + 3, -1});
        level.Tap(at);
        lines = level.TouchLines();
        // A hit on some other object gives one line more than a hit on a button: position, ray
        // result, object and then the unknown note. Nothing else may happen, so the menu has to be
        // still there after the loop.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], std::string("Raycast sonucu: ") + other);
        EXPECT_EQ(lines[3], "Unknown object clicked.");
    }
    EXPECT_NE(level.menu(), nullptr);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
}

TEST(FakePausedPanel, PositionsAreWrittenWithTwoDecimalsAndAPoint) {
    EXPECT_EQ(FakePausedPanelButton::FormatPosition({540, 960}), "(540.00, 960.00)");
    // The float nearest to 12.345 lies slightly above it, so it rounds up to 12.35.
    EXPECT_EQ(FakePausedPanelButton::FormatPosition({12.345f, -0.5f}), "(12.35, -0.50)");
    // A small negative value that rounds to zero must lose its sign, giving 0.00 and not -0.00.
    EXPECT_EQ(FakePausedPanelButton::FormatPosition({-0.004f, 1919.999f}), "(0.00, 1920.00)");
}

TEST(FakePausedPanel, OnlyTheFirstFingersTouchDownCounts) {
    Harness h;
    Level level(h);
    level.PressPause();
    h.log().Clear();
    // The first finger rests on empty sky and is held, so it logs one position and then nothing
    // more in the frames that follow.
    engine::Input(h.rt()).InjectTouch(0, {100, 1000}, engine::TouchPhase::Began);
    h.Frames(3);
    engine::Input(h.rt()).InjectTouch(1, level.ScreenOf("FakeResume"), engine::TouchPhase::Began);
    h.Frames(3);
    EXPECT_NE(level.menu(), nullptr) << "the second finger on resume is ignored";
    EXPECT_EQ(level.TouchLines().size(), 1u) << "the first finger counts once, not while held";
    // The second finger is lifted while the first is still down, which checks that a release over
    // resume does not press it either.
    engine::Input(h.rt()).InjectTouch(1, level.ScreenOf("FakeResume"), engine::TouchPhase::Ended);
    engine::Input(h.rt()).InjectTouch(0, {100, 1000}, engine::TouchPhase::Ended);
    h.Frames(2);
    EXPECT_NE(level.menu(), nullptr);
}

// Each fake button does what the real one does.
TEST(FakePausedPanel, TheSettingsButtonsToggleTheirSettingsAndFaces) {
    struct Case {
        const char* button;
        const char* key;
    };
    for (const Case& c :
         {Case{"FakeSound", "SoundOn"}, Case{"FakeMusic", "MusicOn"}, Case{"FakeVibration", "VibrationOn"}}) {
        SCOPED_TRACE(c.button);
        // Each button gets its own harness and level, so its setting starts as on, whatever the
        // case before it did.
        Harness h;
        Level level(h);
        level.PressPause();
        // The menu stays open through both taps, so this pointer remains good for the whole case.
        auto* face =
            level.menu()->FindByPath(std::string(c.button) + "/Face")->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(face->sprite.source, "Sprites/toggle_on.png");
        level.Tap(level.ScreenOf(c.button));
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(h.prefs().GetInt(c.key, -1), 0);
        EXPECT_EQ(face->sprite.source, "Sprites/toggle_off.png");
        level.Tap(level.ScreenOf(c.button));
        EXPECT_EQ(h.prefs().GetInt(c.key, -1), 1);
        EXPECT_EQ(face->sprite.source, "Sprites/toggle_on.png");
        EXPECT_NE(level.menu(), nullptr);
    }
}

TEST(FakePausedPanel, TheSceneButtonsLoadTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c :
         {Case{"FakeLevels", "LevelSelect"}, Case{"FakeMainMenu", "StartPage"}, Case{"FakeRestart", "L11"}}) {
        SCOPED_TRACE(c.button);
        Harness h;
        Level level(h);
        level.PressPause();
        // Running right first takes the character away from its start, so its position can later
        // show that a restart really took place.
        level.hero.Hold(1);
        h.Seconds(0.5);
        level.Tap(level.ScreenOf(c.button));
        ASSERT_TRUE(RunUntil(h, 5, [&] {
            // For FakeRestart the scene's name is the same before and after, so the name alone
            // would end the wait at once. The menu must also be gone and the character back left
            // of x = -2; the player is checked for null first, as it may be absent while the scene
            // changes.
            return h.rt().ActiveSceneName() == c.scene && h.Find("FakePausedPanel") == nullptr &&
                   (std::string(c.scene) != "L11" ||
                    (h.Tagged("Player") && h.Tagged("Player")->transform().position().x < -2));
        }));
        EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
    }
}

}  // namespace
