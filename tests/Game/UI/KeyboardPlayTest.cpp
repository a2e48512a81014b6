// Playing with the keyboard alone, and with a game controller alone, through the real scenes:
// the start page, the level list, a level, its pause, death and next-level panels, the
// dialogue box and the language and reset panels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Engine/Input/InputModule.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/Screens.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Dialogue/DialogueData.h"
#include "Game/Scripts/Dialogue/DialogueManager.h"
#include "Game/Scripts/UI/LevelButton.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

enum class Device { Keyboard, Controller };

// One press of a menu command on the device, released within the same frame.
class Pad {
public:
    Pad(Harness& h, Device d) : h_(h), device_(d) {}

    void Press(engine::UiCommand c) {
        if (device_ == Device::Keyboard) {
            Key(KeyFor(c), true);
            Key(KeyFor(c), false);
        } else {
            Button(ButtonFor(c), true);
            Button(ButtonFor(c), false);
        }
        h_.Frames(1);
    }
    void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        module().InjectEvent(e);
    }
    void Button(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 7;
        e.cbutton.button = static_cast<Uint8>(button);
        module().InjectEvent(e);
    }

    // The character's controls on the device.
    void Run(bool down) {
        if (device_ == Device::Keyboard)
            Key(SDL_SCANCODE_RIGHT, down);
        else
            Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, down);
    }
    void Jump(bool down) {
        if (jumpHeld_ == down) return;
        jumpHeld_ = down;
        if (device_ == Device::Keyboard)
            Key(SDL_SCANCODE_SPACE, down);
        else
            Button(SDL_CONTROLLER_BUTTON_A, down);
    }
    void Interact(bool down) {
        if (device_ == Device::Keyboard)
            Key(SDL_SCANCODE_E, down);
        else
            Button(SDL_CONTROLLER_BUTTON_X, down);
    }

    // Moves the focus with the arrows (the d-pad) until it is on the named button.
    ::testing::AssertionResult FocusOn(const std::string& name) {
        for (int step = 0; step < 24; ++step) {
            engine::Button* f = engine::FocusedButton(h_.rt());
            if (!f) {
                Press(engine::UiCommand::Down);
                continue;
            }
            if (f->gameObject()->name() == name) return ::testing::AssertionSuccess();
            engine::GameObject* target = h_.Find(name);
            if (!target) return ::testing::AssertionFailure() << "no " << name;
            auto a = f->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
            auto b = target->GetComponent<engine::RectTransform>()->CanvasRect();
            float dx = (b.x + b.w / 2) - (a.x + a.w / 2), dy = (b.y + b.h / 2) - (a.y + a.h / 2);
            engine::UiCommand vertical = dy > 0 ? engine::UiCommand::Up : engine::UiCommand::Down;
            engine::UiCommand horizontal = dx > 0 ? engine::UiCommand::Right : engine::UiCommand::Left;
            bool verticalFirst = std::fabs(dy) >= std::fabs(dx);
            // The main direction first; the other when the focus cannot go that way.
            Press(verticalFirst ? vertical : horizontal);
            if (engine::FocusedButton(h_.rt()) == f && std::fabs(verticalFirst ? dx : dy) > 8)
                Press(verticalFirst ? horizontal : vertical);
        }
        engine::Button* f = engine::FocusedButton(h_.rt());
        return ::testing::AssertionFailure() << "the focus did not reach " << name << " (it is on "
                                             << (f ? f->gameObject()->name() : std::string("nothing")) << ")";
    }

private:
    static SDL_Scancode KeyFor(engine::UiCommand c) {
        switch (c) {
            case engine::UiCommand::Up:
                return SDL_SCANCODE_UP;
            case engine::UiCommand::Down:
                return SDL_SCANCODE_DOWN;
            case engine::UiCommand::Left:
                return SDL_SCANCODE_LEFT;
            case engine::UiCommand::Right:
                return SDL_SCANCODE_RIGHT;
            case engine::UiCommand::Submit:
                return SDL_SCANCODE_RETURN;
            case engine::UiCommand::Cancel:
                return SDL_SCANCODE_ESCAPE;
        }
        return SDL_SCANCODE_UNKNOWN;
    }
    static int ButtonFor(engine::UiCommand c) {
        switch (c) {
            case engine::UiCommand::Up:
                return SDL_CONTROLLER_BUTTON_DPAD_UP;
            case engine::UiCommand::Down:
                return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            case engine::UiCommand::Left:
                return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            case engine::UiCommand::Right:
                return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            case engine::UiCommand::Submit:
                return SDL_CONTROLLER_BUTTON_A;
            case engine::UiCommand::Cancel:
                return SDL_CONTROLLER_BUTTON_START;
        }
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
    engine::InputModule& module() { return *h_.rt().GetModule<engine::InputModule>(); }

    Harness& h_;
    Device device_;
    bool jumpHeld_ = false;
};

bool WaitForScene(Harness& h, const std::string& name, double seconds = 5) {
    bool ok = RunUntil(h, seconds, [&] { return h.rt().ActiveSceneName() == name && h.Tagged("Canvas"); });
    h.Frames(2);
    return ok;
}

bool Shown(Harness& h, const std::string& tag) {
    return h.Tagged(tag) != nullptr;
}

class KeyboardPlay : public ::testing::TestWithParam<Device> {};

TEST_P(KeyboardPlay, FromTheFirstSceneThroughALevelAndItsPanelsBackToTheStartPage) {
    Harness h;
    h.prefs().SetString("Language", "en");
    Pad pad(h, GetParam());
    ASSERT_TRUE(h.Load("Boot"));
    ASSERT_TRUE(WaitForScene(h, "StartPage"));
    EXPECT_EQ(engine::FocusedButton(h.rt()), nullptr) << "no focus is drawn before a key is used";

    // The language panel opens and closes from the keys; Esc closes it as the back button.
    ASSERT_TRUE(pad.FocusOn("LanguageButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(Shown(h, "LanguagePanel"));
    pad.Press(engine::UiCommand::Cancel);
    EXPECT_FALSE(Shown(h, "LanguagePanel")) << "back closes the panel";
    ASSERT_TRUE(pad.FocusOn("ResetButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(Shown(h, "ResetPanel"));
    ASSERT_TRUE(pad.FocusOn("ResetNo"));
    pad.Press(engine::UiCommand::Submit);
    EXPECT_FALSE(Shown(h, "ResetPanel"));

    ASSERT_TRUE(pad.FocusOn("PlayButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(WaitForScene(h, "LevelSelect"));
    // The focus starts on the level to play next and the first confirm opens it.
    engine::Button* f = engine::FocusedButton(h.rt());
    ASSERT_NE(f, nullptr) << "the focus follows to the new screen once keys are in use";
    EXPECT_TRUE(f->defaultFocus);
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(WaitForScene(h, "L1"));
    EXPECT_FALSE(engine::Input(h.rt()).menuMode()) << "in a level the keys steer the character";

    // Esc pauses, Esc resumes; the pause panel's buttons work from the keys.
    pad.Press(engine::UiCommand::Cancel);
    ASSERT_TRUE(Shown(h, "PausedPanel"));
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.0f);
    h.Frames(1);
    EXPECT_TRUE(engine::Input(h.rt()).menuMode());
    pad.Press(engine::UiCommand::Cancel);
    EXPECT_FALSE(Shown(h, "PausedPanel"));
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1.0f);
    pad.Press(engine::UiCommand::Cancel);
    ASSERT_TRUE(Shown(h, "PausedPanel"));
    ASSERT_TRUE(pad.FocusOn("ResumeButton"));
    pad.Press(engine::UiCommand::Submit);
    EXPECT_FALSE(Shown(h, "PausedPanel"));
    Character hero(h);
    ASSERT_NE(hero.root(), nullptr);
    h.Frames(30);
    EXPECT_NEAR(hero.velocity().y, 0, 0.5) << "the confirm that resumed does not jump";

    // Death: the panel's restart reloads the level.
    h.Tagged("DeadObject")->GetComponent<fakeout::DamagedObjects>()->Dead();
    h.Frames(2);
    ASSERT_TRUE(Shown(h, "DeadPanel"));
    ASSERT_TRUE(pad.FocusOn("DeadRestartButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return !Shown(h, "DeadPanel") && h.Tagged("Player"); }));
    ASSERT_TRUE(WaitForScene(h, "L1"));

    // The level played to its door on the same device: run, jump the gap and the step, enter.
    pad.Run(true);
    bool jumpedGap = false, jumpedStep = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Character runner(h);
        ASSERT_NE(runner.root(), nullptr) << "the character died on its way to the door";
        float x = runner.position().x;
        if (!jumpedGap && x > 4.9f) {
            pad.Jump(true);
            jumpedGap = true;
        } else if (!jumpedStep && x > 16.6f) {
            pad.Jump(true);
            jumpedStep = true;
        } else {
            pad.Jump(false);
        }
        if (x > 27.2f) break;
        h.Frames(1);
    }
    pad.Run(false);
    h.Frames(10);
    pad.Interact(true);
    h.Frames(2);
    pad.Interact(false);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return Shown(h, "NextLevelPanel"); }));
    h.Frames(1);
    ASSERT_TRUE(pad.FocusOn("NextLevelButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(WaitForScene(h, "L2"));

    // Through the pause panel's home button to the start page, then the list and back.
    pad.Press(engine::UiCommand::Cancel);
    ASSERT_TRUE(pad.FocusOn("HomeButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(WaitForScene(h, "StartPage"));
    ASSERT_TRUE(pad.FocusOn("PlayButton"));
    pad.Press(engine::UiCommand::Submit);
    ASSERT_TRUE(WaitForScene(h, "LevelSelect"));
    pad.Press(engine::UiCommand::Cancel);
    ASSERT_TRUE(WaitForScene(h, "StartPage")) << "back on the level list leads to the start page";
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyboardPlay, ::testing::Values(Device::Keyboard, Device::Controller),
                         [](const auto& info) {
                             return info.param == Device::Keyboard ? "Keyboard" : "Controller";
                         });

// The first key on a screen shows the focus on its way on (or its safe answer).
TEST(KeyboardFocus, StartsOnEachScreensDefaultButton) {
    const std::map<std::string, std::string> expected = {
        {"start-page", "PlayButton"},
        {"language-panel", "Language_de"},
        {"reset-panel", "ResetNo"},
        {"pause-panel", "ResumeButton"},
        {"death-panel", "DeadRestartButton"},
        {"next-level-panel", "NextLevelButton"},
        {"level-list", "LevelButtonTemplate"},  // a copy of the template: the level to play next
    };
    for (const auto& screen : fakeout::test::screens::MenuScreens()) {
        Harness h;
        h.prefs().SetString("Language", "de");
        h.prefs().SetInt("L1Stars", 2);
        ASSERT_TRUE(screen.open(h)) << screen.name;
        h.Frames(1);
        Pad pad(h, Device::Keyboard);
        pad.Press(engine::UiCommand::Down);
        engine::Button* f = engine::FocusedButton(h.rt());
        ASSERT_NE(f, nullptr) << screen.name;
        ASSERT_TRUE(expected.count(screen.name)) << screen.name;
        EXPECT_EQ(f->gameObject()->name(), expected.at(screen.name)) << screen.name;
        if (screen.name == "level-list") {
            auto* level = f->gameObject()->GetComponent<fakeout::LevelButton>();
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->levelName, "L2") << "the level after the finished one";
        }
    }
}

// A row scrolled out of sight is still the level list's default: the first confirm shows it,
// scrolled into view, and does not take the back button for the only one on screen.
TEST(KeyboardFocus, ReachesRowsScrolledOutOfTheView) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(fakeout::test::screens::LevelList(h));
    auto* scroll = h.rt().FindObjectsOfType<engine::ScrollRect>().front();
    const auto view = scroll->view()->GetComponent<engine::RectTransform>()->CanvasRect();
    scroll->SetVerticalNormalizedPosition(0);
    h.Frames(1);
    Pad pad(h, Device::Keyboard);
    pad.Press(engine::UiCommand::Submit);
    h.Frames(3);
    EXPECT_EQ(h.rt().ActiveSceneName(), "LevelSelect");
    engine::Button* f = engine::FocusedButton(h.rt());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->defaultFocus);
    auto r = f->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_TRUE(view.Contains({r.x + r.w / 2, r.y + r.h / 2})) << "the focused row is scrolled into view";
    pad.Press(engine::UiCommand::Submit);
    EXPECT_TRUE(RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "L1"; }));
}

// A touch hides the focus, and a tap still presses as before.
TEST(KeyboardFocus, ATouchHidesTheFocusAndTapsWorkAsBefore) {
    Harness h;
    h.prefs().SetString("Language", "en");
    Pad pad(h, Device::Keyboard);
    ASSERT_TRUE(h.Load("Boot"));
    ASSERT_TRUE(WaitForScene(h, "StartPage"));
    pad.Press(engine::UiCommand::Down);
    ASSERT_NE(engine::FocusedButton(h.rt()), nullptr);
    engine::Vec2 at = UiCentre(h, "LanguageButton");
    engine::Input(h.rt()).InjectTouch(0, at, engine::TouchPhase::Began);
    h.Frames(1);
    engine::Input(h.rt()).InjectTouch(0, at, engine::TouchPhase::Ended);
    h.Frames(1);
    EXPECT_EQ(engine::FocusedButton(h.rt()), nullptr);
    EXPECT_TRUE(Shown(h, "LanguagePanel"));
}

// Enter, Space and E complete the typed line, then move on; the last one closes the box.
TEST(KeyboardDialogue, EnterSpaceAndEAdvanceTheLines) {
    for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_E}) {
        Harness h;
        h.prefs().SetString("Language", "en");
        ASSERT_TRUE(OpenLevelAfterBoot(h, "L5"));
        h.Frames(3);
        auto* manager = h.Tagged("DialogueManager")->GetComponent<fakeout::DialogueManager>();
        auto datas = h.rt().FindObjectsOfType<fakeout::DialogueData>();
        ASSERT_FALSE(datas.empty());
        fakeout::DialogueData* data = datas.front();
        ASSERT_GE(data->lines.size(), 1u);
        data->restartLevel = data->loadPlusLevel = false;
        manager->StartDialogue(*data);
        h.Frames(1);
        ASSERT_TRUE(manager->Typing());
        Pad pad(h, Device::Keyboard);
        auto press = [&] {
            pad.Key(key, true);
            pad.Key(key, false);
            h.Frames(1);
        };
        press();
        EXPECT_FALSE(manager->Typing()) << SDL_GetScancodeName(key) << " completes the line";
        EXPECT_EQ(manager->LineIndex(), 0);
        for (size_t i = 1; i <= data->lines.size(); ++i) {
            press();
            if (i < data->lines.size()) {
                EXPECT_EQ(manager->LineIndex(), static_cast<int>(i)) << SDL_GetScancodeName(key);
                press();
            }
        }
        EXPECT_FALSE(manager->IsOpen()) << SDL_GetScancodeName(key) << " closes the box after the last line";
        EXPECT_FLOAT_EQ(h.rt().timeScale(), 1.0f);
    }
}

// Keys pressed while the loading screen covers the list keep the keyboard mode: the pause
// panel of the level shows its focus at once.
TEST(KeyboardFocus, SurvivesKeysPressedDuringALoad) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(fakeout::test::screens::LevelList(h));
    Pad pad(h, Device::Keyboard);
    pad.Press(engine::UiCommand::Submit);
    ASSERT_NE(engine::FocusedButton(h.rt()), nullptr);
    pad.Press(engine::UiCommand::Submit);  // opens the level
    pad.Press(engine::UiCommand::Submit);  // under the loading screen
    ASSERT_TRUE(RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "L1"; }));
    h.Frames(5);
    pad.Press(engine::UiCommand::Cancel);
    h.Frames(2);
    engine::Button* f = engine::FocusedButton(h.rt());
    ASSERT_NE(f, nullptr) << "the pause panel shows the focus without another key";
    EXPECT_EQ(f->gameObject()->name(), "ResumeButton");
}

}  // namespace
