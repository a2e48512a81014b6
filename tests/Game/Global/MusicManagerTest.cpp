// Per-scene music: playlists started on scene loads, crossfades between the two sources on
// game time, and the music setting.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Game/Scripts/Global/MusicManager.h"
#include "Support/Harness.h"

using fakeout::MusicManager;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

constexpr const char* kMenuMusic = "Sounds/music_menu.ogg";
constexpr const char* kLevelMusic = "Sounds/music_level1.ogg";
constexpr const char* kLevel2Music = "Sounds/music_level2.ogg";  // exactly 12 s

// An eighth of a second is exact in binary, so fade steps land on exact volumes.
constexpr double kFrame = 0.125;

std::string Clips(const std::vector<std::string>& clips) {
    std::string out = "[";
    for (size_t i = 0; i < clips.size(); ++i) {
        if (i) out += ", ";
        out += clips[i] == "null" ? "null" : "\"" + clips[i] + "\"";
    }
    return out + "]";
}

// The manager in a scene "Boot" that has no playlist of its own, so that nothing plays
// until a scene with a playlist is loaded.
std::string BootScene(float crossfade, float fadeOutBeforeEnd, const std::string& menuClips,
                      const std::string& levelClips = Clips({kLevelMusic})) {
    return SceneJson(R"([{"name": "Music", "components": [{"type": "MusicManager",
        "crossfadeDuration": )" +
                     std::to_string(crossfade) + R"(, "fadeOutStartBeforeEnd": )" +
                     std::to_string(fadeOutBeforeEnd) +
                     R"(, "sceneMusicList": [
          {"sceneName": "Menu", "musicClips": )" +
                     menuClips + R"(},
          {"sceneName": "Level", "musicClips": )" +
                     levelClips + R"(}]}]}])");
}

struct Music {
    MusicManager* manager = nullptr;
    engine::AudioSource* a = nullptr;
    engine::AudioSource* b = nullptr;
};

// Boots the manager, runs a few frames so that the frame time is settled, and loads "Menu".
Music StartMenu(Harness& h, float crossfade, float fadeOutBeforeEnd,
                const std::string& menuClips = Clips({kMenuMusic})) {
    h.SetFrameTime(kFrame);
    h.LoadText(BootScene(crossfade, fadeOutBeforeEnd, menuClips), "Boot");
    h.Frames(2);
    Music m;
    m.manager = MusicManager::instance.Get();
    if (!m.manager) return m;
    auto sources = m.manager->gameObject()->GetComponents<engine::AudioSource>();
    if (sources.size() != 2) return m;
    m.a = sources[0];
    m.b = sources[1];
    h.LoadText(SceneJson("[]"), "Menu");
    return m;
}

TEST(MusicManager, TwoSilentSourcesAndNothingPlaysInASceneWithoutPlaylist) {
    Harness h;
    h.LoadText(BootScene(1, 0, Clips({kMenuMusic})), "Boot");
    h.Frames(3);
    MusicManager* manager = MusicManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    auto sources = manager->gameObject()->GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    for (auto* s : sources) {
        EXPECT_FALSE(s->loop);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST(MusicManager, CrossfadeTimelineOnFixedFrames) {
    Harness h;
    Music m = StartMenu(h, 1.0f, 0.0f);
    ASSERT_NE(m.b, nullptr);
    const engine::AudioClip menu = engine::AudioClip::Load(h.rt(), kMenuMusic);
    const engine::AudioClip level = engine::AudioClip::Load(h.rt(), kLevelMusic);

    // The first clip goes to the second source and fades in by one frame's share per frame.
    EXPECT_EQ(m.b->clip, menu);
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_FLOAT_EQ(m.b->volume, 0.0f);
    for (int frame = 1; frame <= 7; ++frame) {
        h.Frames(1);
        EXPECT_FLOAT_EQ(m.b->volume, 0.125f * static_cast<float>(frame)) << "frame " << frame;
    }
    h.Frames(1);
    EXPECT_FLOAT_EQ(m.b->volume, 0.875f) << "the fade ends one step short of full volume";
    EXPECT_FALSE(m.a->isPlaying());

    // Time scale 0 holds the fade where it is.
    h.LoadText(SceneJson("[]"), "Level");
    h.Frames(2);
    EXPECT_FLOAT_EQ(m.b->volume, 0.75f);
    EXPECT_FLOAT_EQ(m.a->volume, 0.25f);
    h.rt().SetTimeScale(0);
    h.Frames(1);  // the step already counted before the pause
    const float outgoing = m.b->volume, incoming = m.a->volume;
    EXPECT_FLOAT_EQ(outgoing, 0.625f);
    h.Frames(10);
    EXPECT_FLOAT_EQ(m.b->volume, outgoing);
    EXPECT_FLOAT_EQ(m.a->volume, incoming);
    h.rt().SetTimeScale(1);

    // The old clip fades out on the other source and is stopped when the fade ends.
    h.Frames(5);
    EXPECT_EQ(m.a->clip, level);
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_FLOAT_EQ(m.b->volume, 0.125f);
    EXPECT_FLOAT_EQ(m.a->volume, 0.875f);
    h.Frames(1);
    EXPECT_FALSE(m.b->isPlaying());
    EXPECT_FLOAT_EQ(m.b->volume, 1.0f) << "a stopped source is set back to full volume";
    EXPECT_TRUE(m.a->isPlaying());
    EXPECT_FLOAT_EQ(m.a->volume, 0.875f);
}

TEST(MusicManager, NextClipStartsFadeOutStartBeforeEndAndThePlaylistLoops) {
    Harness h;
    // 12 s clips, the next one 5 s before the end: changes at 7 s and 14 s of game time.
    Music m = StartMenu(h, 1.0f, 5.0f, Clips({kLevel2Music, kMenuMusic}));
    ASSERT_NE(m.b, nullptr);
    const engine::AudioClip first = engine::AudioClip::Load(h.rt(), kLevel2Music);
    const engine::AudioClip second = engine::AudioClip::Load(h.rt(), kMenuMusic);
    ASSERT_FLOAT_EQ(first.length(), 12.0f);

    h.Seconds(6.75);
    EXPECT_FALSE(m.a->isPlaying());
    h.Seconds(0.5);
    EXPECT_EQ(m.a->clip, second);
    EXPECT_TRUE(m.a->isPlaying());
    EXPECT_TRUE(m.b->isPlaying()) << "the first clip fades out";
    h.Seconds(1.0);
    EXPECT_FALSE(m.b->isPlaying());

    // The second clip (12.63 s) hands over 7.63 s after its start (at 14.63 s), back to the first.
    h.Seconds(5.75);
    EXPECT_FALSE(m.b->isPlaying());
    h.Seconds(1.0);
    EXPECT_EQ(m.b->clip, first);
    EXPECT_TRUE(m.b->isPlaying());
}

TEST(MusicManager, ZeroDurationCrossfadeStartsTheClipAtFullVolume) {
    Harness h;
    Music m = StartMenu(h, 0.0f, 0.0f);
    ASSERT_NE(m.b, nullptr);
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_FLOAT_EQ(m.b->volume, 1.0f);
    h.LoadText(SceneJson("[]"), "Level");
    EXPECT_TRUE(m.a->isPlaying());
    EXPECT_FLOAT_EQ(m.a->volume, 1.0f);
    EXPECT_FALSE(m.b->isPlaying()) << "the old clip stops at once";
    h.Frames(3);
    EXPECT_FLOAT_EQ(m.a->volume, 1.0f);
}

TEST(MusicManager, ZeroDurationCrossfadeStaysSilentWhileMusicIsOff) {
    Harness h;
    h.prefs().SetInt("MusicOn", 0);
    Music m = StartMenu(h, 0.0f, 0.0f);
    ASSERT_NE(m.b, nullptr);
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_FLOAT_EQ(m.b->volume, 0.0f);
}

TEST(MusicManager, ACrossfadeInterruptedByTheNextClipNeverStopsTheNewClip) {
    Harness h;
    // The next clip comes 0.5 s after the first one started, while its 1 s fade still runs.
    const float firstLength = 12.0f;
    Music m = StartMenu(h, 1.0f, firstLength - 0.5f, Clips({kLevel2Music, kLevelMusic}));
    ASSERT_NE(m.b, nullptr);
    const engine::AudioClip second = engine::AudioClip::Load(h.rt(), kLevelMusic);
    h.Seconds(0.25);
    EXPECT_FALSE(m.a->isPlaying());

    h.Seconds(0.5);
    ASSERT_EQ(m.a->clip, second);
    ASSERT_TRUE(m.a->isPlaying());
    // The interrupted fade was completed: its clip fades out from full volume.
    EXPECT_GT(m.b->volume, m.a->volume);
    EXPECT_LT(m.b->volume, 1.0f);

    // Past the end of both fades: the new clip plays on near full volume, the old one is stopped.
    h.Seconds(1.5);
    EXPECT_TRUE(m.a->isPlaying());
    EXPECT_EQ(m.a->clip, second);
    EXPECT_FLOAT_EQ(m.a->volume, 0.875f);
    EXPECT_FALSE(m.b->isPlaying());
}

TEST(MusicManager, MissingClipsInAPlaylistAreSkipped) {
    Harness h;
    Music m = StartMenu(h, 0.0f, 0.0f, Clips({"Sounds/no_such_music.wav", "null", kMenuMusic}));
    ASSERT_NE(m.b, nullptr);
    EXPECT_EQ(m.b->clip, engine::AudioClip::Load(h.rt(), kMenuMusic));
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_TRUE(h.log().Contains("missing clip", engine::LogLevel::Warning));

    h.log().Clear();
    h.Frames(1);
    h.LoadText(SceneJson("[]"), "Menu");
    EXPECT_TRUE(m.a->isPlaying()) << "the playlist starts again";
    EXPECT_FALSE(h.log().Contains("missing clip")) << "the warning comes once per scene";
}

TEST(MusicManager, APlaylistOfOnlyMissingClipsLeavesTheMusicAlone) {
    Harness h;
    h.SetFrameTime(kFrame);
    h.LoadText(BootScene(0, 0, Clips({kMenuMusic}), Clips({"null", "Sounds/no_such_music.wav"})), "Boot");
    h.LoadText(SceneJson("[]"), "Menu");
    MusicManager* manager = MusicManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    auto sources = manager->gameObject()->GetComponents<engine::AudioSource>();
    h.LoadText(SceneJson("[]"), "Level");
    h.Frames(3);
    EXPECT_TRUE(sources[1]->isPlaying()) << "the menu clip plays on";
    EXPECT_FALSE(sources[0]->isPlaying());
}

struct MusicOnCase {
    std::optional<int> stored;  // none: the key is missing
    float volume;
};
void PrintTo(const MusicOnCase& c, std::ostream* os) {
    *os << (c.stored ? "MusicOn " + std::to_string(*c.stored) : std::string("no MusicOn"));
}

class MusicOnSetting : public ::testing::TestWithParam<MusicOnCase> {};

TEST_P(MusicOnSetting, OnlyOneOrAMissingKeyIsHeard) {
    Harness h;
    // The opposite setting at creation, so that the update is what makes the difference.
    h.prefs().SetInt("MusicOn", GetParam().volume > 0 ? 0 : 1);
    Music m = StartMenu(h, 1.0f, 0.0f);
    ASSERT_NE(m.b, nullptr);
    h.Seconds(2);
    const float before = m.b->playbackTime();

    if (GetParam().stored)
        h.prefs().SetInt("MusicOn", *GetParam().stored);
    else
        h.prefs().DeleteAll();  // the settings reset
    m.manager->IsMusicOnUpdate();
    EXPECT_FLOAT_EQ(m.a->volume, GetParam().volume);
    EXPECT_FLOAT_EQ(m.b->volume, GetParam().volume);
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_GE(m.b->playbackTime(), before) << "the clip goes on from where it has got to";

    // The next fade follows the new setting.
    h.LoadText(SceneJson("[]"), "Level");
    h.Frames(4);
    if (GetParam().volume > 0) {
        EXPECT_FLOAT_EQ(m.a->volume, 0.5f);
    } else {
        EXPECT_FLOAT_EQ(m.a->volume, 0.0f);
        EXPECT_FLOAT_EQ(m.b->volume, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, MusicOnSetting,
                         ::testing::Values(MusicOnCase{std::nullopt, 1.0f}, MusicOnCase{1, 1.0f},
                                           MusicOnCase{0, 0.0f}, MusicOnCase{2, 0.0f}));

TEST(MusicManager, MusicOffAtCreationRunsThePlaylistSilently) {
    Harness h;
    h.prefs().SetInt("MusicOn", 0);
    Music m = StartMenu(h, 1.0f, 0.0f);
    ASSERT_NE(m.b, nullptr);
    h.Seconds(2);
    EXPECT_TRUE(m.b->isPlaying());
    EXPECT_FLOAT_EQ(m.b->volume, 0.0f);
    EXPECT_FLOAT_EQ(m.b->effectiveVolume(), 0.0f);
}

TEST(MusicManager, ACopyInALaterSceneRemovesItselfAndTheFirstPlaysOn) {
    Harness h;
    Music m = StartMenu(h, 0.0f, 0.0f);
    ASSERT_NE(m.b, nullptr);
    h.LoadText(SceneJson(R"([{"name": "OtherMusic", "components": [{"type": "MusicManager",
        "sceneMusicList": [{"sceneName": "Level", "musicClips": ["Sounds/music_level3.ogg"]}]}]}])"),
               "Level");
    h.Frames(1);
    EXPECT_EQ(MusicManager::instance.Get(), m.manager);
    EXPECT_EQ(h.Find("OtherMusic"), nullptr);
    EXPECT_EQ(m.a->clip, engine::AudioClip::Load(h.rt(), kLevelMusic))
        << "the first manager's list is in force";
    EXPECT_TRUE(m.a->isPlaying());
}

}  // namespace
