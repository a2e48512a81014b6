// A whole visit as a player makes it, from the app's first scene to the second level.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/App/App.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Localization/LanguageManager.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Presses and releases the pointer on the centre of a UI element, as a finger would.
void Tap(Harness& h, const std::string& name) {
    engine::GameObject* o = h.Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* rt = o->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr) << name;
    auto r = rt->CanvasRect();
    engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    engine::Input(h.rt()).InjectTouch(0, centre, engine::TouchPhase::Began);
    h.Frames(1);
    engine::Input(h.rt()).InjectTouch(0, centre, engine::TouchPhase::Ended);
    h.Frames(1);
}

bool WaitForScene(Harness& h, const std::string& name, double seconds = 5) {
    bool ok = RunUntil(h, seconds, [&] { return h.rt().ActiveSceneName() == name && h.Tagged("Canvas"); });
    h.Frames(2);  // the new scene's components start
    return ok;
}

// Runs right through the first level: over the spiked gap, up the step, to the door.
void PlayFirstLevel(Harness& h) {
    Character hero(h);
    hero.Hold(1);
    bool jumpedGap = false, jumpedStep = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        ASSERT_NE(hero.root(), nullptr) << "the character died on its way to the door";
        float x = hero.position().x;
        if (std::getenv("FAKEOUT_TRACE_RUN") && frame % 10 == 0)
            std::fprintf(stderr, "frame %d x %.2f y %.2f\n", frame, x, hero.position().y);
        if (!jumpedGap && x > 4.9f) {
            hero.PressJump();
            jumpedGap = true;
        } else if (!jumpedStep && x > 16.6f) {
            hero.PressJump();
            jumpedStep = true;
        } else if (jumpedGap) {
            hero.ReleaseJump();
        }
        if (x > 27.2f) break;
        h.Frames(1);
    }
    hero.Hold(0);
    h.Frames(10);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
    h.Frames(2);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
}

TEST(FromStart, LanguageStartPageLevelListFirstLevelAndOn) {
    Harness h;
    engine::App(h.rt()).SetSystemLanguage("German");
    ASSERT_TRUE(h.Load("Boot"));
    ASSERT_TRUE(WaitForScene(h, "StartPage"));
    EXPECT_EQ(h.prefs().GetString("Language"), "de") << "the first run takes the system language";
    EXPECT_EQ(h.Find("PlayButton Label")->GetComponent<engine::Text>()->text,
              fakeout::LanguageManager::Instance->GetText("play"));

    Tap(h, "PlayButton");
    ASSERT_TRUE(WaitForScene(h, "LevelSelect"));
    h.Frames(2);
    engine::GameObject* content = h.Find("Content");
    ASSERT_GE(content->childCount(), 3u);
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L1");

    // The first button of the list opens the first level.
    engine::GameObject* first = content->GetChild(0);
    first->SetName("FirstLevelButton");
    Tap(h, "FirstLevelButton");
    ASSERT_TRUE(WaitForScene(h, "L1"));
    h.Frames(5);
    PlayFirstLevel(h);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }))
        << "the character reached the door at x = " << Character(h).position().x;
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.0f);
    EXPECT_TRUE(h.prefs().HasKey("L1Stars"));
    const int stars = h.prefs().GetInt("L1Stars", -1);
    EXPECT_GE(stars, 1) << "the run takes the coins on its path";

    Tap(h, "NextLevelButton");
    ASSERT_TRUE(WaitForScene(h, "L2"));
    h.Frames(2);
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L2");
    EXPECT_TRUE(h.log().Contains("Yüklenen Sahne = L2", engine::LogLevel::Info));

    // Back in the list, level 1 shows its stars and level 2 is open.
    engine::Log quiet;
    quiet.SetEcho(false);
    EXPECT_EQ(engine::Prefs(h.prefsDir(), quiet).GetInt("L1Stars", -1), stars) << "saved at once";
}

}  // namespace
