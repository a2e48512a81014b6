#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioModule.h"
#include "Engine/Audio/MusicStreams.h"
#include "Engine/Core/Json.h"
#include "Engine/Engine.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// At this step the 0.2 s jump clip lasts exactly 12 frames, which the playback checks count on.
constexpr double kFrame = 1.0 / 60.0;

void InstallAudioModule(engine::Runtime& rt, bool headless) {
    engine::EngineOptions o;
    o.headless = headless;
    engine::InstallAudio(rt, o);
}

// A bare runtime over a game folder with only the audio module (so that the module opens the
// device whatever the harness installs), on SDL_mixer's dummy device unless headless.
std::unique_ptr<engine::Runtime> AudioRuntime(const std::string& gameDir, bool headless = false) {
    if (!headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::RuntimeConfig cfg;
    cfg.gameDir = gameDir;
    cfg.echoLog = false;
    auto rt = std::make_unique<engine::Runtime>(cfg);
    rt->AddModule<engine::AudioModule>(*rt, headless);
    return rt;
}

// The fields are pasted after the type's comma, so they must not be empty. Extra objects are
// pasted after the Speaker object and must bring their own leading comma.
std::string SourceScene(const std::string& fields, const std::string& extra = "") {
    return SceneJson(R"([{"name": "Speaker", "components": [{"type": "AudioSource", )" + fields + "}]}" +
                     extra + "]");
}

TEST(AudioClips, LengthsComeFromTheWavFilesAndClipsAreShared) {
    Harness h;
    InstallAudioModule(h.rt(), true);
    engine::AudioClip jump = engine::AudioClip::Load(h.rt(), "Sounds/jump.wav");
    ASSERT_TRUE(jump);
    // 22050 Hz mono 16-bit: 8820 bytes of samples.
    EXPECT_NEAR(jump.length(), 0.2f, 1e-4);
    EXPECT_EQ(engine::AudioClip::Load(h.rt(), "Sounds/jump.wav").data, jump.data);
    EXPECT_GT(engine::AudioClip::Load(h.rt(), "Sounds/music_menu.ogg").length(), 5.0f);
}

TEST(AudioClips, AMissingOrBrokenFileGivesOneErrorNamingFileAndFieldAndASilentClip) {
    Harness h;
    InstallAudioModule(h.rt(), true);
    h.LoadText(SourceScene(
        R"("clip": "Sounds/nope.wav")",
        R"(, {"name": "Other", "components": [{"type": "AudioSource", "clip": "../secret.wav"}]})"));
    auto* src = h.Get<engine::AudioSource>("Speaker");
    ASSERT_NE(src, nullptr) << "the scene still loads";
    EXPECT_FALSE(src->clip);
    // Two sources with one bad clip each give two errors: one for the file that does not exist,
    // one for the path that climbs out with "..".
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(h.log().Contains("Sounds/nope.wav", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("\"Speaker\"", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("clip", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("TestScene", engine::LogLevel::Error) || h.log().Contains("<scene>"));
    // Playing with an empty clip must be harmless and leave the source silent.
    src->Play();
    EXPECT_FALSE(src->isPlaying());

    engine::AudioClipData info;
    std::string why;
    EXPECT_FALSE(engine::ReadWavInfo("RIFF\x04\0\0\0WAVE", info, why));
    EXPECT_FALSE(engine::ReadWavInfo("not a sound at all", info, why));
    EXPECT_FALSE(why.empty());
}

// A mono WAV whose data header claims `claimed` bytes, followed by `present`; 16-bit 8000 Hz
// unless asked otherwise.
std::string Wav(uint32_t claimed, uint32_t present, uint32_t rate = 8000, uint16_t bits = 16) {
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                           static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    const uint16_t frameBytes = bits / 8;
    std::string fmt = u16(1) + u16(1) + u32(rate) + u32(rate * frameBytes) + u16(frameBytes) + u16(bits);
    std::string body =
        "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(claimed) + std::string(present, '\0');
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// The mixer allocates what a data header claims before it reads, so a header that promises
// more than the file holds (a damaged 72-byte file asked for gigabytes) is refused first.
TEST(AudioClips, AWavWhoseDataHeaderClaimsMoreThanTheFileHoldsIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        float length;
    } cases[] = {
        {"exact", Wav(16000, 16000), true, 1.0f},
        {"damaged 72 bytes", Wav(0xF0000000u, 28), false, 0},
        {"the largest claim", Wav(0xFFFFFFFFu, 28), false, 0},
        {"one byte short", Wav(801, 800), false, 0},
        {"more bytes than claimed", Wav(800, 900), true, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "damaged 72 bytes") {
            EXPECT_EQ(c.bytes.size(), 72u);
        }
        engine::AudioClipData info;
        std::string why;
        EXPECT_EQ(engine::ReadWavInfo(c.bytes, info, why), c.ok) << why;
        if (c.ok) {
            EXPECT_NEAR(info.length, c.length, 1e-5);
        } else {
            EXPECT_NE(why.find("claims"), std::string::npos) << why;
        }
    }
}

// The mixer resamples a WAV clip to the device's rate as it loads it, and music as it plays: a
// header's rate of 1 Hz (a damaged 1.3 kB WAV asked for 467 MB; a music loop, 750 MB on the
// audio thread) is refused before it gets there.
TEST(AudioClips, AClipSampledTooSlowOrTooFastIsRefused) {
    std::string music, error;
    ASSERT_TRUE(
        engine::ReadTextFile(fakeout::test::GameDir() + "/Data/Sounds/music_level2.ogg", music, error))
        << error;
    ASSERT_GT(music.size(), 64u);
    // The rate of the identification packet, after the first page's header and segment table.
    const size_t rateAt = 27 + static_cast<unsigned char>(music[26]) + 12;
    struct Case {
        uint32_t rate;
        bool ok;
    } cases[] = {{1, false}, {3999, false}, {4000, true}, {22050, true}, {384000, true}, {384001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        std::string ogg = music;
        for (size_t i = 0; i < 4; ++i) ogg[rateAt + i] = static_cast<char>(c.rate >> (8 * i) & 0xFF);
        const std::string wav = Wav(1324, 1324, c.rate);
        using Reader = bool (*)(const std::string&, engine::AudioClipData&, std::string&);
        const struct {
            const char* what;
            Reader read;
            const std::string& bytes;
        } files[] = {{"WAV", &engine::ReadWavInfo, wav}, {"Ogg", &engine::ReadOggInfo, ogg}};
        for (const auto& [what, read, bytes] : files) {
            SCOPED_TRACE(what);
            engine::AudioClipData info;
            std::string why;
            EXPECT_EQ(read(bytes, info, why), c.ok) << why;
            if (!c.ok) {
                EXPECT_NE(why.find("sample rate of " + std::to_string(c.rate) + " Hz"), std::string::npos)
                    << why;
            }
        }
    }
}

// Through the module on the dummy device: a damaged clip, one sampled at 1 Hz, one that would
// take too much memory once converted for the device, and a FIFO named like a clip are one
// error each; none reaches the mixer and nothing blocks.
TEST(AudioClips, DamagedAndOddSoundFilesAreOneErrorEachOnARealDevice) {
    namespace fs = std::filesystem;
    const std::string game = fakeout::test::MakeTempDir("audio-bad");
    fs::create_directories(game + "/Data/Sounds");
    fs::create_directories(game + "/Scenes");
    std::ofstream(game + "/Data/Sounds/damaged.wav", std::ios::binary) << Wav(0xF0000000u, 28);
    std::ofstream(game + "/Data/Sounds/good.wav", std::ios::binary) << Wav(1600, 1600);
    std::ofstream(game + "/Data/Sounds/slow.wav", std::ios::binary) << Wav(1324, 1324, 1);
    // 4 MiB of 8-bit mono at 4 kHz: 17 minutes, 185 MB as the device's 44.1 kHz 16-bit stereo.
    std::ofstream(game + "/Data/Sounds/long.wav", std::ios::binary) << Wav(4u << 20, 4u << 20, 4000, 8);
    ASSERT_EQ(::mkfifo((game + "/Data/Sounds/piped.wav").c_str(), 0644), 0);
    auto rt = AudioRuntime(game);
    auto& audio = *rt->GetModule<engine::AudioModule>();
    EXPECT_TRUE(audio.deviceOpen());
    EXPECT_FALSE(engine::AudioClip::Load(*rt, "Sounds/damaged.wav"));
    EXPECT_FALSE(engine::AudioClip::Load(*rt, "Sounds/piped.wav"));
    EXPECT_FALSE(engine::AudioClip::Load(*rt, "Sounds/slow.wav"));
    EXPECT_FALSE(engine::AudioClip::Load(*rt, "Sounds/long.wav"));
    engine::AudioClip good = engine::AudioClip::Load(*rt, "Sounds/good.wav");
    ASSERT_TRUE(good);
    EXPECT_NEAR(good.length(), 0.1f, 1e-5);
    EXPECT_EQ(rt->log().Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(rt->log().Contains("damaged.wav\": its data header claims", engine::LogLevel::Error));
    EXPECT_TRUE(rt->log().Contains("piped.wav is not a regular file", engine::LogLevel::Error));
    EXPECT_TRUE(rt->log().Contains("slow.wav\": its sample rate of 1 Hz", engine::LogLevel::Error));
    EXPECT_TRUE(rt->log().Contains("long.wav\": converted for the audio device it would take 176 MiB",
                                   engine::LogLevel::Error));
    fs::remove_all(game);
}

// Runs the same playback checks on a headless runtime and on SDL_mixer's dummy device.
class AudioPlayback : public ::testing::TestWithParam<bool> {
protected:
    AudioPlayback() {
        bool headless = GetParam();
        rt = AudioRuntime(fakeout::test::GameDir(), headless);
        auto& audio = *rt->GetModule<engine::AudioModule>();
        if (!headless) {
            EXPECT_TRUE(audio.deviceOpen()) << "SDL_mixer on the dummy driver";
        }
    }
    void Load(const std::string& json) { ASSERT_TRUE(rt->LoadSceneFromText("AudioScene", json)); }
    engine::AudioSource* Source() { return rt->Find("Speaker")->GetComponent<engine::AudioSource>(); }
    void Frames(int n) { rt->RunFrames(n, kFrame); }
    std::unique_ptr<engine::Runtime> rt;
};

TEST_P(AudioPlayback, IsPlayingFollowsTheClipLengthInRealTimeAlsoAtTimeScaleZero) {
    Load(SourceScene(R"("clip": "Sounds/jump.wav")"));
    auto* src = Source();
    EXPECT_FALSE(src->isPlaying()) << "no play on awake";
    // With game time stopped, playback can advance only if it follows the real frame time.
    rt->SetTimeScale(0);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Frames(11);  // 0.183 s of the 0.2 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->playbackTime(), 11 * kFrame, 1e-4);
    // The twelfth frame brings the time to 12/60 = 0.2 s, the full clip length, so the sound ends.
    Frames(1);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    // 30 frames are 0.5 s, or two and a half passes of the clip, so the position must have wrapped
    // to stay below 0.2 s.
    Frames(30);
    EXPECT_TRUE(src->isPlaying()) << "a loop runs on";
    EXPECT_LT(src->playbackTime(), 0.2f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    src->loop = false;
    // A one-shot also counts as playing, and ends after the same 12 frames.
    src->PlayOneShot(src->clip, 0.5f);
    EXPECT_TRUE(src->isPlaying());
    Frames(12);
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioPlayback, EnablingPlaysOnAwakeReEnablingDoesNotRestartAndDisablingStops) {
    Load(SourceScene(R"("clip": "Sounds/win.wav", "playOnAwake": true)"));
    auto* src = Source();
    EXPECT_TRUE(src->isPlaying());
    // Ten frames are about 0.167 s, enough to tell a sound that runs on from one that was
    // restarted.
    Frames(10);
    float t = src->playbackTime();
    EXPECT_GT(t, 0.1f);
    src->SetEnabled(true);  // already enabled
    Frames(1);
    EXPECT_NEAR(src->playbackTime(), t + kFrame, 1e-4) << "not restarted";
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_FALSE(src->isPlaying()) << "a disabled source plays nothing";
    src->SetEnabled(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->playbackTime(), 0) << "enabling again plays from the start";
    // Deactivating the object silences the source just as disabling the component does.
    rt->Find("Speaker")->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

// The end of the frame keeps its sounding sources' pointers until something goes: a source
// destroyed while sounding leaves the others' clocks running, before and after it goes.
TEST_P(AudioPlayback, ASourceDestroyedWhileSoundingLeavesTheOthersPlaying) {
    Load(SourceScene(R"("clip": "Sounds/win.wav", "loop": true, "playOnAwake": true)",
                     R"(, {"name": "Other", "components": [{"type": "AudioSource", "clip": "Sounds/win.wav",
                           "playOnAwake": true}]})"));
    auto* other = rt->Find("Other")->GetComponent<engine::AudioSource>();
    Frames(3);
    rt->Destroy(rt->Find("Speaker"));
    Frames(2);  // destroyed at the end of the first
    EXPECT_EQ(rt->Find("Speaker"), nullptr);
    EXPECT_TRUE(other->isPlaying());
    EXPECT_NEAR(other->playbackTime(), 5 * kFrame, 1e-4);
    other->PlayOneShot(other->clip, 0.5f);
    Frames(1);
    EXPECT_NEAR(other->playbackTime(), 6 * kFrame, 1e-4);
    Frames(600);
    EXPECT_FALSE(other->isPlaying()) << "the clip and the one-shot both ran out";
}

// The parameter is the headless flag; the lambda turns it into a readable suffix for the test
// name.
INSTANTIATE_TEST_SUITE_P(HeadlessAndDummyDevice, AudioPlayback, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "DummyDevice"; });

// Music is Ogg Vorbis, streamed as it plays; its length comes from the file's last page and
// must be the sample count exactly, since the playlist changes clips by it.
TEST(AudioClips, MusicLengthsAreTheirSampleCountsAndNothingIsDecodedAtLoad) {
    struct Case {
        const char* path;
        double seconds;  // samples / 22050
    };
    const Case cases[] = {{"Sounds/music_menu.ogg", 278526.0 / 22050},
                          {"Sounds/music_level1.ogg", 302400.0 / 22050},
                          {"Sounds/music_level2.ogg", 12.0},
                          {"Sounds/music_level3.ogg", 240545.0 / 22050}};
    Harness h;
    InstallAudioModule(h.rt(), true);
    for (const Case& c : cases) {
        engine::AudioClip clip = engine::AudioClip::Load(h.rt(), c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_NEAR(clip.length(), c.seconds, 1e-5) << c.path;
        EXPECT_TRUE(clip.data->streamed) << c.path;
        EXPECT_EQ(clip.data->chunk, nullptr) << c.path;
    }
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);

    engine::AudioClipData info;
    std::string why;
    EXPECT_FALSE(engine::ReadOggInfo("OggS but nothing after it", info, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(engine::ReadOggInfo("", info, why));
}

TEST(AudioStreams, AStreamedClipSoundsAtItsSourcesVolumeAndGoesSilentWhenStopped) {
    auto rt = AudioRuntime(fakeout::test::GameDir());
    auto& audio = *rt->GetModule<engine::AudioModule>();
    ASSERT_TRUE(audio.deviceOpen());
    ASSERT_NE(audio.music(), nullptr);
    ASSERT_TRUE(rt->LoadSceneFromText("AudioScene", SourceScene(R"("clip": "Sounds/music_level2.ogg")")));
    auto* src = rt->Find("Speaker")->GetComponent<engine::AudioSource>();

    // What the music adds to a silent buffer of the device's format (16-bit by default).
    auto loudest = [&] {
        std::vector<Sint16> buffer(2048, 0);
        int peak = 0;
        for (int round = 0; round < 4; ++round) {
            std::fill(buffer.begin(), buffer.end(), Sint16{0});
            audio.music()->Mix(reinterpret_cast<Uint8*>(buffer.data()), static_cast<int>(buffer.size() * 2));
            for (Sint16 v : buffer) peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        return peak;
    };
    EXPECT_EQ(loudest(), 0) << "nothing plays before Play";
    src->Play();
    rt->RunFrames(1, kFrame);
    EXPECT_GT(loudest(), 1000) << "the clip is decoded as it plays";
    src->volume = 0;
    rt->RunFrames(1, kFrame);
    EXPECT_EQ(loudest(), 0);
    src->volume = 1;
    src->Stop();
    EXPECT_EQ(loudest(), 0);
    EXPECT_EQ(rt->log().Count(engine::LogLevel::Warning), 0);
}

TEST(AudioSpatial, FullSpatialSoundsFadeWithDistanceToTheCameraAndPanBySide) {
    Harness h;
    InstallAudioModule(h.rt(), true);
    h.LoadText(SceneJson(
        R"([{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Speaker", "position": [0, 0], "components": [{"type": "AudioSource", "clip": "Sounds/electric.wav",
            "loop": true, "volume": 0.8, "spatialBlend": 1, "minDistance": 2, "maxDistance": 12}]}])"));
    auto* src = h.Get<engine::AudioSource>("Speaker");
    src->Play();
    struct Case {
        engine::Vec2 at;
        float blend, volume, pan;
    };
    // The camera's half view width is 5 * 16/9.
    const Case cases[] = {{{0, 1}, 1, 0.8f, 0},
                          {{7, 0}, 1, 0.4f, 7 / 8.8889f},
                          {{-20, 0}, 1, 0, -1},
                          {{-4.4444f, 0}, 1, 0.8f * 0.75556f, -0.5f},
                          {{7, 0}, 0.5f, 0.6f, 0.5f * 7 / 8.8889f},
                          {{7, 0}, 0, 0.8f, 0},
                          // Flat frames in a row, moved or not, then placed in the world again.
                          {{7, 0}, 0, 0.8f, 0},
                          {{3, 0}, 0, 0.8f, 0},
                          {{3, 0}, 1, 0.8f * 0.9f, 3 / 8.8889f},
                          {{-20, 0}, 1, 0, -1},
                          {{-20, 0}, 0, 0.8f, 0}};
    for (const auto& c : cases) {
        src->spatialBlend = c.blend;
        h.Find("Speaker")->transform().SetPosition(c.at);
        h.Frames(1);
        EXPECT_NEAR(src->effectiveVolume(), c.volume, 1e-3)
            << c.at.x << "," << c.at.y << " blend " << c.blend;
        EXPECT_NEAR(src->stereoPan(), c.pan, 1e-3) << c.at.x << "," << c.at.y << " blend " << c.blend;
    }
}

}  // namespace

// On SDL_mixer's dummy device: the volume a channel is given follows the source's volume from
// frame to frame, and a sound started while the source's mix stays the same gets it too
// (frames whose mix is unchanged set nothing on the channels).
TEST(AudioChannels, EveryChannelOfASourceHasItsVolumeThroughSteadyFramesAndNewSounds) {
    auto rt = AudioRuntime(fakeout::test::GameDir());
    auto& audio = *rt->GetModule<engine::AudioModule>();
    ASSERT_TRUE(audio.deviceOpen());
    ASSERT_TRUE(rt->LoadSceneFromText(
        "AudioScene", SourceScene(R"("clip": "Sounds/coin.wav", "loop": true, "volume": 0.5)")));
    auto* src = rt->Find("Speaker")->GetComponent<engine::AudioSource>();
    const engine::AudioClip shot = engine::AudioClip::Load(*rt, "Sounds/win.wav");  // long enough not to end
    ASSERT_TRUE(shot.data);

    // The volumes of the channels that play, lowest channel first.
    auto volumes = [] {
        std::vector<int> v;
        for (int ch = 0; ch < engine::AudioModule::kChannels; ++ch)
            if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
        return v;
    };
    const int half = static_cast<int>(0.5f * MIX_MAX_VOLUME + 0.5f);
    const int quarter = static_cast<int>(0.25f * MIX_MAX_VOLUME + 0.5f);

    src->Play();
    rt->RunFrames(3, kFrame);
    EXPECT_EQ(volumes(), std::vector<int>({half}));
    src->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(volumes(), std::vector<int>({half, quarter})) << "a one-shot while the mix stays the same";
    rt->RunFrames(1, kFrame);
    EXPECT_EQ(volumes(), std::vector<int>({half, quarter}));
    src->volume = 1;
    rt->RunFrames(1, kFrame);
    EXPECT_EQ(volumes(), std::vector<int>({MIX_MAX_VOLUME, half})) << "a volume written between frames";
    src->Stop();
    EXPECT_TRUE(volumes().empty());
    // Another channel's volume is left low meanwhile: the restarted sound must not inherit it.
    Mix_Volume(-1, 7);
    src->Play();
    EXPECT_EQ(volumes(), std::vector<int>({MIX_MAX_VOLUME})) << "a restart at the mix of the frame before";
    rt->RunFrames(2, kFrame);
    EXPECT_EQ(volumes(), std::vector<int>({MIX_MAX_VOLUME}));
    EXPECT_EQ(rt->log().Count(engine::LogLevel::Warning), 0);
}
