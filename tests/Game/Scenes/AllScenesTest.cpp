// Rules that every scene of the game keeps, checked over the real scene files: the menus and,
// for the levels, every entry of the level list, its twins and the example level.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Json.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/MusicManager.h"
#include "Game/Scripts/Global/SingleSoundController.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Interact/DoorController.h"
#include "Game/Scripts/Interact/TimeControl.h"
#include "Game/Scripts/Localization/LocalizedText.h"
#include "Game/Scripts/UI/UIButtonsController.h"
#include "Support/Harness.h"
#include "Support/LevelList.h"

using fakeout::test::AllLevelScenes;
using fakeout::test::Harness;
using fakeout::test::scenes::RunUntil;

namespace {

const std::vector<std::string> kLanguages = {"en", "tr", "de", "fr", "es", "pt", "ru", "zh", "ja", "ar"};

std::vector<std::string> SceneFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fakeout::test::GameDir() + "/Scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Problems(Harness& h) {
    std::string lines;
    for (const auto& e : h.log().Entries())
        if (e.level != engine::LogLevel::Info) lines += e.text + "\n";
    return lines;
}

// As a player gets there: the first scene, the start page, then the scene.
void OpenAfterStart(Harness& h, const std::string& scene) {
    ASSERT_TRUE(h.Load(fakeout::test::kFirstScene));
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "StartPage"; }));
    h.log().Clear();
    ASSERT_TRUE(h.Load(scene));
    h.Seconds(0.5);
}

template <class T>
std::vector<T*> All(Harness& h) {
    return h.rt().FindObjectsOfType<T>();
}

// Every scene file, menus included, loads after the first scene and runs a while with no error
// or warning line.
TEST(AllScenes, LoadAndRunWithoutErrorsOrWarnings) {
    Harness h;
    ASSERT_TRUE(h.Load(fakeout::test::kFirstScene));
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "StartPage"; }));
    EXPECT_EQ(Problems(h), "");
    for (const std::string& name : SceneFiles()) {
        if (name == fakeout::test::kFirstScene) continue;
        SCOPED_TRACE(name);
        h.log().Clear();
        h.rt().SetTimeScale(1);
        ASSERT_TRUE(h.Load(name));
        h.Seconds(0.5);
        EXPECT_EQ(Problems(h), "");
    }
}

class LevelScene : public ::testing::TestWithParam<std::string> {};

// At the start of a level only the game panel is on screen: the pause panel is hidden by the
// menu controller, the death panel by the first kill component and the next-level panel by the
// first door (a scene without a door must hold it hidden itself).
TEST_P(LevelScene, StartsWithOnlyTheGamePanelShowing) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(OpenAfterStart(h, GetParam()));
    EXPECT_NE(h.Tagged("GamePanel"), nullptr);
    for (const char* hidden : {"PausedPanel", "DeadPanel", "NextLevelPanel"})
        EXPECT_EQ(h.Tagged(hidden), nullptr) << hidden << " is showing";
    // Running, at the pace the level's time component asks for (1 without one).
    const auto* clock = h.rt().FindObjectOfType<fakeout::TimeControl>();
    const float pace = !clock            ? 1.0f
                       : clock->timeSlow ? fakeout::TimeControl::kSlowScale
                       : clock->timeFast ? fakeout::TimeControl::kFastScale
                                         : 1.0f;
    EXPECT_EQ(h.rt().timeScale(), pace);
}

// The scene's volume keeper silences every sound source while the game is paused (time scale
// 0) and gives them back the sound setting afterwards.
TEST_P(LevelScene, PausingMutesItsSounds) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(OpenAfterStart(h, GetParam()));
    ASSERT_EQ(All<fakeout::SingleSoundController>(h).size(), 1u) << "one volume keeper per level";
    ASSERT_NE(fakeout::SoundManager::Instance.Get(), nullptr);
    const auto& pool = fakeout::SoundManager::Instance->Pool();
    ASSERT_FALSE(pool.empty());
    auto* menu = h.Tagged("Canvas")->GetComponent<fakeout::UIButtonsController>();
    menu->OnPausedPanelButton();
    h.Frames(2);
    // A level whose pause menu is a trick keeps the game running, and its sounds with it.
    const float paused = h.rt().timeScale() == 0 ? 0.0f : 1.0f;
    for (const auto& source : pool) EXPECT_EQ(source->volume, paused);
    menu->OnGamePanelButton();
    h.Frames(2);
    for (const auto& source : pool) EXPECT_EQ(source->volume, 1.0f);
}

// A door can be entered wherever it is drawn: its trigger area covers its picture.
TEST_P(LevelScene, DoorsTakeTheCharacterAcrossTheirWholePicture) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(OpenAfterStart(h, GetParam()));
    for (auto* door : All<fakeout::DoorController>(h)) {
        SCOPED_TRACE(door->gameObject()->Path());
        auto* area = door->gameObject()->GetComponent<engine::BoxCollider2D>();
        auto* picture = door->gameObject()->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(area, nullptr);
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(area->size.x, picture->size.x - 1e-4f);
        EXPECT_GE(area->size.y, picture->size.y - 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, ::testing::ValuesIn(AllLevelScenes()),
                         [](const auto& info) { return info.param; });

std::map<std::string, std::string> LanguageFile(const std::string& code) {
    const std::string path = fakeout::test::GameDir() + "/Data/Languages/" + code + ".json";
    std::string text, error;
    std::map<std::string, std::string> keys;
    EXPECT_TRUE(engine::ReadTextFile(path, text, error)) << path << ": " << error;
    EXPECT_TRUE(engine::ParseFlatStringMap(text, keys, error)) << path << ": " << error;
    return keys;
}

// A level and its twins form one group; every other scene is its own.
std::string LevelGroup(std::string scene) {
    for (const std::string twin : {"Plus", "Back"})
        if (scene.size() > twin.size() && scene.compare(scene.size() - twin.size(), twin.size(), twin) == 0)
            return scene.substr(0, scene.size() - twin.size());
    return scene;
}

// Every sign in a level speaks in all ten languages, and every level has signs of its own:
// a hint that teaches or misleads belongs to one level, never copied into the next.
TEST(AllScenes, HintsAreTranslatedAndBelongToOneLevel) {
    std::map<std::string, std::map<std::string, std::string>> languages;
    for (const auto& code : kLanguages) languages[code] = LanguageFile(code);
    std::map<std::string, std::string> groupOfKey;
    Harness h;  // no first scene, so every sign still shows its key
    for (const std::string& scene : AllLevelScenes()) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(h.Load(scene));
        int signs = 0;
        for (auto* sign : All<fakeout::LocalizedText>(h)) {
            auto* text = sign->gameObject()->GetComponent<engine::TextMesh>();
            ASSERT_NE(text, nullptr);
            const std::string key = text->text;  // without the first scene's language manager
            ++signs;
            for (const auto& code : kLanguages)
                EXPECT_TRUE(languages[code].count(key))
                    << "\"" << key << "\" is missing in " << code << ".json";
            auto [it, fresh] = groupOfKey.emplace(key, LevelGroup(scene));
            EXPECT_TRUE(fresh || it->second == LevelGroup(scene))
                << "\"" << key << "\" is used by " << it->second << " and " << scene;
        }
        EXPECT_GT(signs, 0) << "a level without a hint";
    }
}

// Music follows the scene by name, so every playable scene needs its own playlist in the first
// scene's music manager (without one the last clip runs out into silence), and a playlist must
// name a scene that exists.
TEST(AllScenes, EveryPlayableSceneHasMusic) {
    Harness h;
    ASSERT_TRUE(h.Load(fakeout::test::kFirstScene));
    auto managers = All<fakeout::MusicManager>(h);
    ASSERT_EQ(managers.size(), 1u);
    std::set<std::string> listed;
    for (const auto& entry : managers[0]->sceneMusicList) {
        EXPECT_FALSE(entry.musicClips.empty()) << entry.sceneName;
        EXPECT_TRUE(
            std::filesystem::exists(fakeout::test::GameDir() + "/Scenes/" + entry.sceneName + ".json"))
            << "a playlist for \"" << entry.sceneName << "\", which is no scene";
        listed.insert(entry.sceneName);
    }
    for (const std::string& scene : AllLevelScenes())
        EXPECT_TRUE(listed.count(scene)) << scene << " has no music";
    for (const char* menu : {"StartPage", "LevelSelect"})
        EXPECT_TRUE(listed.count(menu)) << menu << " has no music";
}

}  // namespace
