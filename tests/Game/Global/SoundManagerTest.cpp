// Sound effects through the pooled sources, and the scene-wide volume keeper.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "Engine/Audio/Audio.h"
#include "Game/Scripts/Global/SingleSoundController.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Support/Harness.h"

using fakeout::SoundManager;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// A manager whose template is an inactive scene object, so only the pool can sound.
std::string ManagerScene(int maxAudioSources, const std::string& extra = "") {
    // The extra text goes right after the manager's object inside the same array, so when it is
    // not empty it must begin with a comma. The manager refers to its template by id, "#tmpl". The
    // template has playOnAwake set and a volume of 0.5, which lets tests tell copied settings from
    // changed ones.
    return SceneJson(R"([
      {"name": "SourceTemplate", "id": "tmpl", "active": false,
       "components": [{"type": "AudioSource", "volume": 0.5, "playOnAwake": true, "clip": "Sounds/win.wav"}]},
      {"name": "SoundManager", "components": [
         {"type": "SoundManager", "maxAudioSources": )" +
                     std::to_string(maxAudioSources) + R"(, "audioSourceTemplate": "#tmpl"}]}
    )" + extra + "]");
}

// Loading needs a runtime, so this is built after the Harness. The long clip keeps a source busy
// for a whole test, while the short one can run out.
struct Sounds {
    explicit Sounds(engine::Runtime& rt)
        : longClip(engine::AudioClip::Load(rt, "Sounds/music_level1.ogg")),
          shortClip(engine::AudioClip::Load(rt, "Sounds/coin.wav")) {}
    engine::AudioClip longClip;
    engine::AudioClip shortClip;
};

// Any object by name, inactive ones included (Find sees active objects only).
engine::GameObject* Object(Harness& h, const std::string& name) {
    engine::GameObject* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        // The visit goes on through all objects, so the test on found keeps the first match
        // instead of the last.
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

int PlayingCount(const SoundManager& manager) {
    int n = 0;
    // Pool entries are handles and may be empty, so each is tested before it is used.
    for (const auto& s : manager.Pool())
        if (s && s->isPlaying()) ++n;
    return n;
}

// The template is authored to play on awake, and its copies are active. If they kept that flag,
// all ten would sound as soon as the scene started, so the pool has to clear it on the copies and
// leave the template as it is.
TEST(SoundManager, PoolIsMadeOfTemplateCopiesUnderTheManagerThatDoNotPlayAtStart) {
    Harness h;
    h.LoadText(ManagerScene(10));
    h.Frames(1);
    SoundManager* manager = SoundManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Pool().size(), 10u);
    for (const auto& source : manager->Pool()) {
        ASSERT_TRUE(source);
        EXPECT_EQ(source->gameObject()->parent(), manager->gameObject());
        EXPECT_TRUE(source->gameObject()->activeInHierarchy());
        EXPECT_FALSE(source->playOnAwake);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume, 0.5f) << "a copy keeps the template's settings";
    }
    EXPECT_TRUE(Object(h, "SourceTemplate")->GetComponent<engine::AudioSource>()->playOnAwake)
        << "the template itself is left as authored";
}

// With every source busy, a request is not dropped: it takes over pool entry 0 and cuts off the
// clip there. The other nine must go on undisturbed.
TEST(SoundManager, EleventhRequestWithTenBusySourcesTakesOverTheFirst) {
    Harness h;
    h.LoadText(ManagerScene(10));
    Sounds sounds(h.rt());
    SoundManager* manager = SoundManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    for (int i = 0; i < 10; ++i) {
        manager->PlaySFX(sounds.longClip, nullptr, 1.0f);
        EXPECT_EQ(PlayingCount(*manager), i + 1) << "each request takes the next free source";
    }
    // Half a second separates the old clips from the new one: those left alone are past 0.4 s,
    // while a restarted source is still below 0.1 s.
    h.Seconds(0.5);
    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(manager->Pool()[0]->clip, sounds.shortClip);
    EXPECT_LT(manager->Pool()[0]->playbackTime(), 0.1f) << "the first source restarted";
    for (size_t i = 1; i < 10; ++i) {
        EXPECT_EQ(manager->Pool()[i]->clip, sounds.longClip) << i;
        EXPECT_TRUE(manager->Pool()[i]->isPlaying()) << i;
        EXPECT_GT(manager->Pool()[i]->playbackTime(), 0.4f) << i;
    }
    EXPECT_EQ(PlayingCount(*manager), 10);
}

TEST(SoundManager, AFinishedSourceIsFreeAgain) {
    Harness h;
    h.LoadText(ManagerScene(2));
    Sounds sounds(h.rt());
    SoundManager* manager = SoundManager::Instance.Get();
    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    manager->PlaySFX(sounds.longClip, nullptr, 1.0f);
    // Runs just past the end of the short clip, so entry 0 falls idle while entry 1 is still busy
    // with the long one.
    h.Seconds(sounds.shortClip.length() + 0.1);
    ASSERT_FALSE(manager->Pool()[0]->isPlaying());
    manager->PlaySFX(sounds.shortClip, nullptr, 0.7f);
    EXPECT_TRUE(manager->Pool()[0]->isPlaying());
    // The request's volume replaces the 0.5 that the source was copied with.
    EXPECT_FLOAT_EQ(manager->Pool()[0]->volume, 0.7f);
    EXPECT_EQ(manager->Pool()[1]->clip, sounds.longClip) << "the busy source plays on";
}

struct SoundOnCase {
    std::optional<int> stored;  // none: the key is missing
    bool audible;
};

class SoundOnSetting : public ::testing::TestWithParam<SoundOnCase> {};

// The setting is stored before the scene loads and removed between the two requests. No frame runs
// between them, so a first sound that was heard is still playing when the second is counted: 2 if
// it was audible, 1 if it was not.
TEST_P(SoundOnSetting, OnlyOneOrAMissingKeyIsAudible) {
    Harness h;
    if (GetParam().stored) h.prefs().SetInt("SoundOn", *GetParam().stored);
    h.LoadText(ManagerScene(3));
    Sounds sounds(h.rt());
    SoundManager::Instance->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(*SoundManager::Instance), GetParam().audible ? 1 : 0);
    // Read at every request: removing the key turns sound on again.
    h.prefs().DeleteKey("SoundOn");
    SoundManager::Instance->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(*SoundManager::Instance), GetParam().audible ? 2 : 1);
}

// Only the value 1 means on. The values 2 and -1 are there because a plain test for non-zero would
// let them through.
INSTANTIATE_TEST_SUITE_P(Values, SoundOnSetting,
                         ::testing::Values(SoundOnCase{std::nullopt, true}, SoundOnCase{1, true},
                                           SoundOnCase{0, false}, SoundOnCase{2, false},
                                           SoundOnCase{-1, false}));

TEST(SoundManager, SilentWhileTheNextLevelPanelShowsAndAudibleOnceItIsHiddenOrTheSceneChanges) {
    Harness h;
    h.LoadText(ManagerScene(10, R"(,
      {"name": "Canvas", "children": [{"name": "NextLevelPanel", "tag": "NextLevelPanel"}]})"));
    Sounds sounds(h.rt());
    SoundManager* manager = SoundManager::Instance.Get();
    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(*manager), 0);

    // Find sees active objects only, so the pointer is taken while the panel still shows and is
    // kept for hiding it and showing it again.
    engine::GameObject* panel = h.Find("NextLevelPanel");
    panel->SetActive(false);
    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(*manager), 1);

    panel->SetActive(true);
    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(*manager), 1);

    // The panel is showing when its scene is replaced. It goes away with that scene, so the next
    // request is heard without anyone hiding it, and the count rises from 1 to 2.
    h.LoadText(SceneJson(R"([{"name": "NextScene"}])"), "Next");
    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(*manager), 2) << "the manager and its pool survived the load";
}

// A pool of one makes both requests use the same source, the second taking it over while it plays.
// The flat request must therefore reset spatialBlend to 0 itself, or the sound would stay
// positional from the earlier request.
TEST(SoundManager, PositionalRequestThenFlatRequestOnTheSameSource) {
    Harness h;
    h.LoadText(ManagerScene(1, R"(, {"name": "Mover", "position": [4, -2, 0]})"));
    Sounds sounds(h.rt());
    SoundManager* manager = SoundManager::Instance.Get();
    engine::AudioSource* source = manager->Pool()[0].Get();

    manager->PlaySFX(sounds.shortClip, &h.Find("Mover")->transform(), 1.0f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source->transform().position().x, 4.0f);
    EXPECT_FLOAT_EQ(source->transform().position().y, -2.0f);

    manager->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(source->transform().position().x, 4.0f) << "a flat sound leaves the source where it was";
    EXPECT_TRUE(source->isPlaying());
}

TEST(SoundManager, RequestWithoutAClipSoundsNothingAndDoesNotCrash) {
    Harness h;
    h.LoadText(ManagerScene(2));
    SoundManager::Instance->PlaySFX(engine::AudioClip{}, nullptr, 1.0f);
    h.Frames(2);
    EXPECT_EQ(PlayingCount(*SoundManager::Instance), 0);
}

// The error and warning numbers are exact totals for the whole run, so an extra message fails the
// case too. An empty mention means that no message text is looked for.
struct SilentCase {
    const char* what;
    std::string json;
    int errors;
    int warnings;
    const char* mention;
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.what;
}

class SilentManager : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentManager, PlaysNothingAndSaysWhy) {
    Harness h;
    h.LoadText(GetParam().json);
    // The manager still registers itself when it cannot build a pool, so callers can go on calling
    // PlaySFX and simply hear nothing.
    ASSERT_TRUE(SoundManager::Instance) << GetParam().what;
    Sounds sounds(h.rt());
    SoundManager::Instance->PlaySFX(sounds.shortClip, nullptr, 1.0f);
    h.Frames(2);
    EXPECT_TRUE(SoundManager::Instance->Pool().empty());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), GetParam().errors);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), GetParam().warnings);
    // The first character of an empty string is the terminator, which reads as false and skips the
    // text check.
    if (*GetParam().mention) {
        EXPECT_TRUE(h.log().Contains(GetParam().mention));
    }
}

// A size of 0 is a valid choice and logs nothing, a negative size gives a warning, and an unusable
// template gives an error. In the last case the template sits on the manager's own object, which
// is refused just like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SilentManager,
    ::testing::Values(
        SilentCase{"no pool asked for", ManagerScene(0), 0, 0, ""},
        SilentCase{"a negative pool size", ManagerScene(-4), 0, 1, "maxAudioSources"},
        SilentCase{"no template",
                   SceneJson(R"([{"name": "SoundManager", "components": [{"type": "SoundManager"}]}])"), 1, 0,
                   "audioSourceTemplate"},
        SilentCase{"the manager's own source as template",
                   SceneJson(R"([{"name": "SoundManager", "id": "m", "components": [
                     {"type": "AudioSource"}, {"type": "SoundManager", "audioSourceTemplate": "#m"}]}])"),
                   1, 0, "audioSourceTemplate"}));

// The second scene asks for five sources, but the pool keeps the three from the first.
TEST(SoundManager, ALaterManagerLeavesTheFirstPoolInCharge) {
    Harness h;
    h.LoadText(ManagerScene(3), "One");
    SoundManager* first = SoundManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    h.LoadText(ManagerScene(5), "Two");
    h.Frames(1);
    EXPECT_EQ(SoundManager::Instance.Get(), first);
    EXPECT_EQ(first->Pool().size(), 3u);
    EXPECT_EQ(h.rt().FindObjectsOfType<SoundManager>().size(), 1u);
    // The second scene's template is inactive and is not counted, so exactly the three pooled
    // sources are left.
    EXPECT_EQ(h.rt().FindObjectsOfType<engine::AudioSource>().size(), 3u) << "the copy made no pool";
}

// --- the volume keeper ----------------------------------------------------------------------

std::string KeeperScene() {
    // The radios start at 0.3 and the pool at 0.5. Neither is a value the keeper sets, so a source
    // it has touched can be told from one it has not.
    return ManagerScene(2, R"(,
      {"name": "Radio", "components": [{"type": "AudioSource", "volume": 0.3}]},
      {"name": "LateRadio", "active": false, "components": [{"type": "AudioSource", "volume": 0.3}]},
      {"name": "Keeper", "components": [{"type": "SingleSoundController"}]})");
}

// The volume is the one expected on every covered source, whatever that source was authored with.
struct KeeperCase {
    float timeScale;
    std::optional<int> soundOn;
    float volume;
};

class VolumeKeeper : public ::testing::TestWithParam<KeeperCase> {};

TEST_P(VolumeKeeper, ForcesEveryStoredSourceToTheSettingAndMutesOnlyAtTimeScaleZero) {
    Harness h;
    h.LoadText(KeeperScene());
    h.Frames(1);
    // The setting and the time scale change only after the keeper has run a frame, so the case
    // passes only if both are read again later and not just at the start.
    if (GetParam().soundOn) h.prefs().SetInt("SoundOn", *GetParam().soundOn);
    h.rt().SetTimeScale(GetParam().timeScale);
    h.Frames(1);
    auto* radio = h.Get<engine::AudioSource>("Radio");
    EXPECT_FLOAT_EQ(radio->volume, GetParam().volume);
    for (const auto& pooled : SoundManager::Instance->Pool())
        EXPECT_FLOAT_EQ(pooled->volume, GetParam().volume);
    // Any later change is undone on the next frame.
    radio->volume = 0.42f;
    h.Frames(1);
    EXPECT_FLOAT_EQ(radio->volume, GetParam().volume);
}

// Running time at any of the scales 0.5, 1 and 2 gives full volume when SoundOn is 1 or missing,
// and 0 for other values such as 3. Scale 0 mutes whatever the setting says.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeKeeper,
                         ::testing::Values(KeeperCase{1, std::nullopt, 1}, KeeperCase{1, 1, 1},
                                           KeeperCase{1, 0, 0}, KeeperCase{1, 3, 0}, KeeperCase{0.5f, 1, 1},
                                           KeeperCase{2, 1, 1}, KeeperCase{2, 0, 0},
                                           KeeperCase{0, std::nullopt, 0}, KeeperCase{0, 1, 0},
                                           KeeperCase{0, 0, 0}));

// The keeper works from the sources it gathered at its start. LateRadio was inactive then, so it
// keeps its authored 0.3, and the entry for the destroyed Radio must be passed over without an
// error.
TEST(VolumeKeeper, SourcesActivatedLaterAreNotCoveredAndDestroyedOnesAreSkipped) {
    Harness h;
    h.LoadText(KeeperScene());
    h.Frames(1);
    engine::GameObject* late = Object(h, "LateRadio");
    late->SetActive(true);
    h.rt().Destroy(h.Find("Radio"));
    h.Frames(3);
    EXPECT_FLOAT_EQ(late->GetComponent<engine::AudioSource>()->volume, 0.3f);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    // Those left are still kept after the destruction.
    h.rt().SetTimeScale(0);
    h.Frames(1);
    for (const auto& pooled : SoundManager::Instance->Pool()) EXPECT_FLOAT_EQ(pooled->volume, 0.0f);
}

// The pool was made in scene One and outlives it, while the keeper first appears in scene Two. It
// has to find sources beyond those of its own scene.
TEST(VolumeKeeper, InALaterSceneCoversTheLongLivedPool) {
    Harness h;
    h.LoadText(ManagerScene(2), "One");
    h.LoadText(SceneJson(R"([{"name": "Keeper", "components": [{"type": "SingleSoundController"}]}])"),
               "Two");
    // Lets the keeper start and gather its sources before time is stopped.
    h.Frames(1);
    h.rt().SetTimeScale(0);
    h.Frames(1);
    for (const auto& pooled : SoundManager::Instance->Pool()) EXPECT_FLOAT_EQ(pooled->volume, 0.0f);
}

}  // namespace
