#pragma once
// The audio module: the clip cache, the SDL_mixer device and its channels, and the playback
// clock of every sounding source.

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Audio/MusicStreams.h"
#include "Engine/Core/Runtime.h"

namespace engine {

struct AudioClipData {
    std::string path;
    float length = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    uint64_t dataBytes = 0;      // a WAV file's samples, as stored
    Mix_Chunk* chunk = nullptr;  // owned by the module; null without a device
    // Ogg Vorbis files (the music) are streamed from these compressed bytes when they play
    // instead of being decoded into a chunk at load.
    bool streamed = false;
    std::string encoded;
};

// Whether a clip's sample rate is one the mixer is given; false with a reason when not.
bool SampleRateTaken(uint32_t rate, std::string& error);

// Reads the format and length of a RIFF/WAVE file; false with a reason when it is not one.
bool ReadWavInfo(const std::string& bytes, AudioClipData& out, std::string& error);

class AudioModule : public Module {
public:
    static constexpr int kChannels = 32;
    // Channel numbers from here on name music streams rather than mixer channels.
    static constexpr int kStreamBase = 1 << 16;

    AudioModule(Runtime& runtime, bool headless);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    bool deviceOpen() const { return deviceOpen_; }
    Runtime& runtime() { return runtime_; }

    // The cached clip of a data path; null with the reason when it cannot be read.
    std::shared_ptr<const AudioClipData> LoadClip(const std::string& path, std::string& error);
    // True the first time a failure is reported under the key, so each bad reference logs once.
    bool FirstReport(const std::string& key) { return reported_.insert(key).second; }

    // Starts a clip on a free channel; -1 when silent (no device, no chunk, no channel free).
    int StartChannel(const AudioClipData& clip, bool loop, const void* owner);
    void StopChannel(int channel, const void* owner);
    void PauseChannel(int channel, const void* owner, bool paused);
    void ApplyChannel(int channel, const void* owner, float volume, float pan);
    void ReleaseChannel(int channel, const void* owner);
    MusicStreams* music() { return music_.get(); }
    bool IsStream(int channel, const void* owner) const;

    void Track(AudioSource& source);
    // Sets the source's gain and pan for this frame and applies them to its channels. Works the
    // mix out afresh: EndFrame, which meets settled mixes every frame, asks MixSettled first, and
    // a voice just started never has one.
    void UpdateMix(AudioSource& source);
    void EndFrame() override;

    // Where the listener is this frame (the main camera), for spatial sources.
    bool ListenerPosition(Vec2& position, float& halfWidth);

private:
    Runtime& runtime_;
    bool headless_;
    bool audioInit_ = false;
    bool deviceOpen_ = false;
    std::map<std::string, std::shared_ptr<AudioClipData>> clips_;
    std::map<std::string, std::string> failures_;
    std::set<std::string> reported_;
    std::vector<const void*> owners_;
    std::unique_ptr<MusicStreams> music_;
    std::map<int, const void*> streamOwners_;
    // A sounding source, and the pointer its handle gave when it was tracked: the end of the
    // frame reads that in the handle's stead while the runtime has let nothing go since the
    // last end of a frame (trackedAt_, a Runtime::Releases count; ~0 for none).
    struct TrackedSource {
        Handle<AudioSource> handle;
        AudioSource* source = nullptr;
    };
    std::vector<TrackedSource> tracked_;
    std::vector<TrackedSource> endFrameKeep_;
    uint64_t trackedAt_ = ~uint64_t{0};
    uint64_t listenerFrame_ = ~uint64_t{0};
    bool hasListener_ = false;
    Vec2 listener_{};
    float listenerHalfWidth_ = 8.9f;
};

// The runtime's audio module; a silent one is added on first use when none was installed.
AudioModule& GetAudio(Runtime& runtime);

}  // namespace engine
