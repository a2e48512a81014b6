/*
 * The tests load a menu scene, call the button handlers directly and check the effects: stored
 * settings, button faces, visible panels, time scale, log lines and the input's menu mode. A
 * shared helper fills in the scene text, loads it and runs one frame, so the controller has
 * started before a handler is called. Settings that must affect startup are therefore stored
 * before that helper runs. The last tests press nothing and instead change the character's driver,
 * running frames so that menu mode can follow.
 */
#include <gtest/gtest.h>

#include "Engine/App/App.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/UI.h"
#include "Global/Levels.h"
#include "Player/PlayerGlobalController.h"
#include "Support/Harness.h"
#include "UI/UIButtonsController.h"

using fakeout::UIButtonsController;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// A menu scene with the long-lived loader and list, every panel and the three faces.
const char* kMenu = R"([
  {"name": "Loader", "tag": "LoaderController", "components": [{"type": "LoaderController"}]},
  {"name": "LevelList", "tag": "Levels", "components": [{"type": "Levels", "scenes": ["L1", "L2", "L3"]}]},
  {"name": "Sounds", "components": [{"type": "SoundManager", "audioSourceTemplate": "#src", "maxAudioSources": 4}],
   "children": [{"name": "Source", "id": "src", "active": false, "components": [{"type": "AudioSource"}]}]},
  {"name": "Canvas", "tag": "Canvas", "components": [
     {"type": "Canvas"},
     {"type": "UIButtonsController", "audioClip": "@CLICK@",
      "soundOnSprite": "shape:circle", "soundOffSprite": "shape:rect",
      "musicOnSprite": "shape:circle", "musicOffSprite": "shape:rect",
      "vibrationOnSprite": "shape:circle", "vibrationOffSprite": "shape:rect",
      "soundButtonImage": "#sound", "musicButtonImage": "#music", "vibrationButtonImage": "#vibration"}],
   "children": [
     {"name": "Sound", "id": "sound", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Music", "id": "music", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Vibration", "id": "vibration", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Game Panel", "tag": "GamePanel"},
     {"name": "Paused Panel", "tag": "PausedPanel"},
     {"name": "Reset Panel", "tag": "ResetPanel"},
     {"name": "Language Panel", "tag": "LanguagePanel"}
   ]},
  {"name": "Hero", "tag": "Player", "components": [{"type": "PlayerGlobalController"}]}
])";

// These pointers belong to the loaded scene, so they must not be used after another scene is
// loaded into the same harness.
struct Menu {
    UIButtonsController* ui;
    engine::Image* sound;
    engine::Image* music;
    engine::Image* vibration;
};

Menu Open(Harness& h, bool withClick = true) {
    std::string scene = kMenu;
    // The nine characters replaced are the placeholder with its two quotes. Taking the quotes as
    // well lets the value become a JSON null and not the string "null".
    scene.replace(scene.find("\"@CLICK@\""), 9, withClick ? "\"Sounds/click.wav\"" : "null");
    h.LoadText(SceneJson(scene));
    h.Frames(1);
    auto* canvas = h.Tagged("Canvas");
    return {canvas->GetComponent<UIButtonsController>(),
            canvas->FindChild("Sound")->GetComponent<engine::Image>(),
            canvas->FindChild("Music")->GetComponent<engine::Image>(),
            canvas->FindChild("Vibration")->GetComponent<engine::Image>()};
}

// The count covers the whole run so far, so a test that wants the pulses of one press must
// subtract an earlier reading.
size_t Pulses(Harness& h) {
    return engine::App(h.rt()).pulses().size();
}

TEST(UIButtons, StartHidesThePanelsAndShowsTheStoredFaces) {
    Harness h;
    h.prefs().SetInt("MusicOn", 0);
    // Time is stopped before the scene opens, so the 1.0 checked below must come from the menu's
    // start and not from a default.
    h.rt().SetTimeScale(0);
    Menu m = Open(h);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1.0f);
    // Find returns null for a hidden object, so null here means hidden, not destroyed: the pause
    // and reset tests find these panels again after opening them.
    EXPECT_EQ(h.Find("Paused Panel"), nullptr);
    EXPECT_EQ(h.Find("Reset Panel"), nullptr);
    EXPECT_EQ(h.Find("Language Panel"), nullptr);
    EXPECT_NE(h.Find("Game Panel"), nullptr);
    // Sound and vibration have no stored value and show the on face, so a missing setting counts
    // as on. Only music, stored as 0, shows the off face.
    EXPECT_EQ(m.sound->sprite.source, "shape:circle");
    EXPECT_EQ(m.music->sprite.source, "shape:rect");
    EXPECT_EQ(m.vibration->sprite.source, "shape:circle");
}

struct ToggleCase {
    const char* key;
    int start;  // -1: missing
    int stored;
    const char* face;
    size_t pulses;
};

class UIButtonsToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(UIButtonsToggle, FlipsSavesAndSwapsTheFace) {
    const ToggleCase& c = GetParam();
    fakeout::test::HarnessOptions o;
    o.keepPrefs = true;
    Harness h(o);
    if (c.start >= 0) h.prefs().SetInt(c.key, c.start);
    Menu m = Open(h);
    // Read after opening the menu, so that a pulse during startup would not be counted as part of
    // the press.
    const size_t before = Pulses(h);
    std::string key = c.key;
    engine::Image* face = key == "SoundOn" ? m.sound : key == "MusicOn" ? m.music : m.vibration;
    if (key == "SoundOn") m.ui->OnSoundButton();
    if (key == "MusicOn") m.ui->OnMusicButton();
    if (key == "VibrationOn") m.ui->OnVibrationButton();
    // The fallback of -1 is never a valid result here, so a key that was not written cannot pass
    // for 0 or 1.
    EXPECT_EQ(h.prefs().GetInt(c.key, -1), c.stored);
    engine::Log quiet;
    quiet.SetEcho(false);
    // A second store opened on the same folder sees only what has reached the disk, which shows
    // that the handler saved without waiting for a later frame or for shutdown. It gets a log of
    // its own with echo off.
    EXPECT_EQ(engine::Prefs(h.prefsDir(), quiet).GetInt(c.key, -1), c.stored) << "saved at once";
    EXPECT_EQ(face->sprite.source, c.face);
    EXPECT_EQ(Pulses(h) - before, c.pulses);
}

// A missing key counts as on, so the first press stores 0. A stored 5 counts as off, so pressing
// gives 1 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, UIButtonsToggle,
    ::testing::Values(ToggleCase{"SoundOn", -1, 0, "shape:rect", 1},
                      ToggleCase{"SoundOn", 0, 1, "shape:circle", 1},
                      ToggleCase{"MusicOn", 1, 0, "shape:rect", 1},
                      ToggleCase{"MusicOn", 5, 1, "shape:circle", 1},
                      // Vibration pulses once: before the change when switching off, after it when on.
                      ToggleCase{"VibrationOn", -1, 0, "shape:rect", 1},
                      ToggleCase{"VibrationOn", 0, 1, "shape:circle", 1}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so -1 is spelled as a word:
        // SoundOn_from_missing, but SoundOn_from_0.
        return std::string(info.param.key) + "_from_" +
               (info.param.start < 0 ? std::string("missing") : std::to_string(info.param.start));
    });

TEST(UIButtons, PauseFreezesTheCharacterAndTimeAndResumeRestoresThem) {
    Harness h;
    Menu m = Open(h);
    // Fetched before pausing and kept, since pausing only disables the driver and the same object
    // must be enabled again on resume.
    auto* driver = h.Tagged("Player")->GetComponent<fakeout::PlayerGlobalController>();
    m.ui->OnPausedPanelButton();
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.0f);
    EXPECT_FALSE(driver->enabled());
    EXPECT_NE(h.Find("Paused Panel"), nullptr);
    EXPECT_EQ(h.Find("Game Panel"), nullptr);
    m.ui->OnGamePanelButton();
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1.0f);
    EXPECT_TRUE(driver->enabled());
    EXPECT_EQ(h.Find("Paused Panel"), nullptr);
    EXPECT_NE(h.Find("Game Panel"), nullptr);
}

TEST(UIButtons, ResetDeletesEverythingAndHidesItsPanel) {
    Harness h;
    h.prefs().SetInt("SoundOn", 0);
    h.prefs().SetString("CurrentLevel", "L2");
    Menu m = Open(h);
    m.ui->OnResetPanelOpenButton();
    EXPECT_NE(h.Find("Reset Panel"), nullptr);
    m.ui->OnResetButton();
    // The whole store must be empty, the current level included, not just the settings. The check
    // comes before another frame runs, so it sees the state the handler left.
    EXPECT_EQ(h.prefs().Size(), 0u);
    EXPECT_EQ(h.Find("Reset Panel"), nullptr);
}

// The loads field is the scene name the loader should be asked for, and logs tells whether the
// info line naming that scene is expected as well.
struct NextCase {
    const char* what;
    std::vector<std::string> scenes;
    const char* current;  // nullptr: missing
    const char* loads;
    bool logs;
};

class UIButtonsNext : public ::testing::TestWithParam<NextCase> {};

TEST_P(UIButtonsNext, LoadsTheLevelAfterTheCurrentOne) {
    const NextCase& c = GetParam();
    // A game folder without these scenes: the loader refuses each name it is given and logs it.
    fakeout::test::HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    Harness h(o);
    // The click sound is left out, so the scene names no audio file while a different game folder
    // is in use.
    Menu m = Open(h, false);
    // The fixture's character driver records the test scene as the current level; replace it.
    h.prefs().DeleteKey("CurrentLevel");
    if (c.current) h.prefs().SetString("CurrentLevel", c.current);
    // The list is swapped after the scene has started, so the handler has to read it at the moment
    // of the press.
    h.Tagged("Levels")->GetComponent<fakeout::Levels>()->scenes = c.scenes;
    m.ui->OnNextLevelButton();
    // The refused load leaves the requested name in the error log, which is how the test learns
    // the choice. The quotes around it keep A1 from matching a longer name such as A10.
    EXPECT_TRUE(h.log().Contains(std::string("\"") + c.loads + "\"", engine::LogLevel::Error)) << c.what;
    EXPECT_EQ(h.log().Contains("Yüklenen Sahne = " + std::string(c.loads), engine::LogLevel::Info), c.logs)
        << c.what;
}

// A missing key acts like the first level, so A2 follows, while an unknown name leads to the first
// entry. With A1 listed twice the first place counts: A2 comes next, not A3. After the last entry,
// or with an empty list, StartPage is loaded and no info line is expected.
INSTANTIATE_TEST_SUITE_P(Table, UIButtonsNext,
                         ::testing::Values(NextCase{"missing key", {"A1", "A2", "A3"}, nullptr, "A2", true},
                                           NextCase{"middle", {"A1", "A2", "A3"}, "A2", "A3", true},
                                           NextCase{"last", {"A1", "A2", "A3"}, "A3", "StartPage", false},
                                           NextCase{"unknown", {"A1", "A2", "A3"}, "Zed", "A1", true},
                                           NextCase{"twice", {"A1", "A2", "A1", "A3"}, "A1", "A2", true},
                                           NextCase{"empty list", {}, "A1", "StartPage", false}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // Spaces are not allowed in test names, so "missing key" becomes
                             // missing_key. The cast matters because isalnum is undefined for
                             // negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(UIButtons, MenuModeFollowsTheCharactersDriverWhenItGoesAndWhenANewOneComes) {
    Harness h;
    Open(h);
    engine::InputState& in = engine::Input(h.rt());
    engine::GameObject* hero = h.Tagged("Player");
    auto* driver = hero->GetComponent<fakeout::PlayerGlobalController>();
    h.Frames(1);
    ASSERT_FALSE(in.menuMode()) << "the character is steered";

    driver->SetEnabled(false);
    h.Frames(1);
    EXPECT_TRUE(in.menuMode()) << "a frozen character gives the keys to the menus";
    driver->SetEnabled(true);
    h.Frames(1);
    EXPECT_FALSE(in.menuMode());

    // From here on the driver pointer must not be used again. The character itself stays, so a new
    // driver can be added to it below.
    h.rt().Destroy(driver);
    h.Frames(1);
    EXPECT_TRUE(in.menuMode()) << "a driver on its way out steers nothing, in its last frame too";
    h.Frames(2);
    EXPECT_TRUE(in.menuMode());

    hero->AddComponent<fakeout::PlayerGlobalController>();
    h.Frames(2);
    EXPECT_FALSE(in.menuMode()) << "a driver added later is found";

    // The driver is still enabled at this point, but its object is inactive, and that alone must
    // hand the keys to the menus.
    hero->SetActive(false);
    h.Frames(1);
    EXPECT_TRUE(in.menuMode());

    hero->SetActive(true);
    h.Frames(1);
    ASSERT_FALSE(in.menuMode());
    h.rt().Destroy(hero);
    h.Frames(2);
    EXPECT_TRUE(in.menuMode()) << "the character gone, nothing is steered";
}

TEST(UIButtons, AReopenedSceneSteersItsNewCharacter) {
    Harness h;
    Open(h);
    // A handle turns false once its object is gone, while a raw pointer would dangle after the
    // second opening and could not be tested.
    engine::Handle<engine::GameObject> first(h.Tagged("Player"));
    Open(h);
    engine::GameObject* hero = h.Tagged("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(first) << "the first character went with its scene";
    h.Frames(1);
    EXPECT_FALSE(engine::Input(h.rt()).menuMode());
    // Disabling only the new driver separates the cases: a controller still holding on to the
    // first character would not react to this change.
    hero->GetComponent<fakeout::PlayerGlobalController>()->SetEnabled(false);
    h.Frames(1);
    EXPECT_TRUE(engine::Input(h.rt()).menuMode()) << "the new character's driver is the one asked";
}

}  // namespace
