/*
 * Loads sound files into a cache keyed by path and hands out numbered channels on which sources
 * play them, with WAV clips going to SDL_mixer channels and Ogg clips to music streams. LoadClip
 * must come first, as StartChannel needs the clip it returns, and the number StartChannel gives is
 * what the stop, pause, mix and release calls take. Those calls also compare the owner, so a
 * number that has since passed to another source does nothing. Without an open device clips still
 * load with their length, but StartChannel answers -1.
 */
#include "Engine/Audio/AudioModule.h"

#include <algorithm>

#include "Engine/Core/Json.h"
#include "Engine/Draw/Screen.h"
#include "Engine/Render/Renderers.h"

namespace engine {

namespace {

// This limit is handed to ReadTextFile for both kinds of file, and it lies well within the int
// that SDL_RWFromConstMem takes as a size.
constexpr size_t kMaxClipBytes = 64 * 1024 * 1024;
// What a WAV clip may take once the mixer has converted it to the device's format: twelve
// minutes of CD sound. Effects are short; music is Ogg Vorbis and streamed.
constexpr uint64_t kMaxDecodedClipBytes = 128 * 1024 * 1024;

// The bytes the mixer would hold for a WAV clip converted to the open device's format.
uint64_t DecodedBytes(const AudioClipData& clip) {
    // Ten seconds of 16-bit stereo at 44100 Hz are 1764000 bytes, so 441000 frames of 4 bytes; on
    // a 48000 Hz 16-bit stereo device they become 480000 frames, or 1920000 bytes.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // With no open device the answer is 0, which passes the size check in LoadClip.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return 0;
    // Both divisors below are non-zero because ReadWavInfo has refused clips with no channels or a
    // rate out of range, and the max covers a sample size under 8 bits.
    const uint64_t frameBytes = static_cast<uint64_t>(clip.channels) * std::max(1, clip.bitsPerSample / 8);
    const uint64_t frames = clip.dataBytes / frameBytes;
    const uint64_t deviceFrameBytes = static_cast<uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    return frames * static_cast<uint64_t>(rate) / static_cast<uint64_t>(clip.sampleRate) * deviceFrameBytes;
}

}  // namespace

AudioModule::AudioModule(Runtime& runtime, bool headless) : runtime_(runtime), headless_(headless) {
    // A null owner marks a channel as free, so StartChannel must be given a non-null owner.
    owners_.assign(kChannels, nullptr);
    // Room for every channel's source up front: sounds starting in play grow nothing.
    tracked_.reserve(kChannels);
    // EndFrame swaps this list with tracked_, so both need the same room.
    endFrameKeep_.reserve(kChannels);
    GetScreen(runtime_);  // made now, not while the frame loop walks the modules
    // A headless module never touches SDL: deviceOpen_ stays false, and the mixer calls elsewhere
    // depend on it.
    if (headless_) return;
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        // Kept apart from deviceOpen_ because the subsystem can start and the device still fail to
        // open; the destructor then has just the subsystem to shut down.
        audioInit_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            reason = Mix_GetError();
        } else {
            deviceOpen_ = true;
            Mix_AllocateChannels(kChannels);
            music_ = std::make_unique<MusicStreams>();
            std::string why;
            if (!music_->Open(why)) {
                runtime_.log().Warning("Audio: music cannot be streamed (" + why + "); it plays silently");
                // A null music_ makes StartChannel answer -1 for streamed clips, while WAV clips
                // play on as usual.
                music_.reset();
            }
        }
    }
    if (!deviceOpen_) runtime_.log().Warning("Audio: no audio device (" + reason + "); running silently");
}

AudioModule::~AudioModule() {
    if (deviceOpen_) {
        // The order matters: the streams go first, since they are fed by the mixer's callback and
        // read bytes held by the clips. Then the channels are halted, so that none plays a chunk
        // being freed, and the device closes last.
        music_.reset();
        Mix_HaltChannel(-1);
        for (auto& [path, clip] : clips_) {
            if (clip->chunk) Mix_FreeChunk(clip->chunk);
            // A source may still share this clip data after the module is gone, so the freed
            // pointer must not stay in it.
            clip->chunk = nullptr;
        }
        Mix_CloseAudio();
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClipData> AudioModule::LoadClip(const std::string& path, std::string& error) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    // Failures are remembered like successes: a bad path is not read from disk again, and it keeps
    // its first reason for as long as the module lives.
    if (auto it = failures_.find(path); it != failures_.end()) {
        error = it->second;
        return nullptr;
    }
    auto fail = [&](const std::string& reason) -> std::shared_ptr<const AudioClipData> {
        failures_[path] = reason;
        error = reason;
        return nullptr;
    };
    std::string resolveError;
    std::string full = runtime_.data().Resolve(path, &resolveError);
    if (full.empty()) return fail(resolveError.empty() ? "path refused" : resolveError);
    std::string bytes, why;
    if (!ReadTextFile(full, bytes, why, kMaxClipBytes)) return fail(why);
    auto clip = std::make_shared<AudioClipData>();
    clip->path = path;
    if (bytes.compare(0, 4, "OggS") == 0) {
        // Streamed when it plays: nothing is decoded now.
        if (!ReadOggInfo(bytes, *clip, why)) return fail(why);
        clip->streamed = true;
        // Moved only after ReadOggInfo has read the bytes. Without a device nothing will stream
        // them, so they are dropped and just the header's facts are kept.
        if (deviceOpen_) clip->encoded = std::move(bytes);
        clips_[path] = clip;
        return clip;
    }
    if (!ReadWavInfo(bytes, *clip, why)) return fail(why);
    if (deviceOpen_) {
        if (const uint64_t decoded = DecodedBytes(*clip); decoded > kMaxDecodedClipBytes)
            return fail("converted for the audio device it would take " + std::to_string(decoded >> 20) +
                        " MiB, more than the " + std::to_string(kMaxDecodedClipBytes >> 20) +
                        " MiB a sound clip may take");
        // The mixer decodes the very bytes that were checked, not the file a second time.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_mixer close the reader itself, even on failure. The chunk holds its own
        // converted samples, so the file's bytes may go when this method returns.
        clip->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!clip->chunk)
            runtime_.log().Warning("Audio: SDL_mixer cannot decode \"" + path + "\" (" + Mix_GetError() +
                                   "); it plays silently");
    }
    // A clip the mixer could not decode is cached too, with a null chunk: its length is known, so
    // a source can run its clock in silence.
    clips_[path] = clip;
    return clip;
}

// Free channels are found by owners_ and not by asking the mixer. One owner may hold several
// channels at once, as a source does with its main voice and one-shots.
int AudioModule::StartChannel(const AudioClipData& clip, bool loop, const void* owner) {
    if (clip.streamed) {
        if (!music_) return -1;
        std::string error;
        int id = music_->Start(clip, loop, error);
        if (id < 0) {
            if (FirstReport("stream:" + clip.path))
                runtime_.log().Warning("Audio: cannot stream \"" + clip.path + "\" (" + error +
                                       "); it plays silently");
            return -1;
        }
        streamOwners_[kStreamBase + id] = owner;
        // The offset keeps the two kinds of number apart: stream 5 is returned as 65541, far above
        // the mixer's channels 0 to 31.
        return kStreamBase + id;
    }
    if (!deviceOpen_ || !clip.chunk) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (owners_[ch]) continue;
        // SDL_mixer counts repeats after the first playing, so 0 plays once and -1 repeats without
        // end.
        if (Mix_PlayChannel(ch, clip.chunk, loop ? -1 : 0) < 0) return -1;
        owners_[ch] = owner;
        return ch;
    }
    return -1;  // all channels taken: the sound keeps its state but is not heard
}

bool AudioModule::IsStream(int channel, const void* owner) const {
    if (channel < kStreamBase) return false;
    auto it = streamOwners_.find(channel);
    return it != streamOwners_.end() && it->second == owner && music_;
}

void AudioModule::StopChannel(int channel, const void* owner) {
    if (IsStream(channel, owner)) {
        music_->Stop(channel - kStreamBase);
        streamOwners_.erase(channel);
        return;
    }
    // The range test also takes care of -1, the number of a silent voice, before it can index
    // owners_.
    if (channel < 0 || channel >= kChannels || owners_[channel] != owner) return;
    if (deviceOpen_) Mix_HaltChannel(channel);
    owners_[channel] = nullptr;
}

void AudioModule::PauseChannel(int channel, const void* owner, bool paused) {
    if (IsStream(channel, owner)) return music_->SetPaused(channel - kStreamBase, paused);
    if (channel < 0 || channel >= kChannels || owners_[channel] != owner || !deviceOpen_) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void AudioModule::ApplyChannel(int channel, const void* owner, float volume, float pan) {
    if (IsStream(channel, owner)) return music_->SetMix(channel - kStreamBase, volume, pan);
    if (channel < 0 || channel >= kChannels || owners_[channel] != owner || !deviceOpen_) return;
    // Adding 0.5 rounds to the nearest step: with SDL_mixer's maximum of 128, a volume of 0.3
    // gives 38.4 and so 38.
    Mix_Volume(channel, static_cast<int>(mathf::Clamp01(volume) * MIX_MAX_VOLUME + 0.5f));
    auto side = [](float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f); };
    // Panning only lowers the far side: a pan of 0.5 gives 128 on the left and 255 on the right,
    // and a pan of 0 leaves both at 255.
    Mix_SetPanning(channel, side(pan <= 0 ? 1 : 1 - pan), side(pan >= 0 ? 1 : 1 + pan));
}

void AudioModule::ReleaseChannel(int channel, const void* owner) {
    // The clip ran out by its length: the mixer finishes the channel itself; a stream that
    // is not looping has ended too, and goes.
    if (channel >= kStreamBase) return StopChannel(channel, owner);
    // Nothing is halted here, so the last samples can finish, but the channel may be given to
    // another sound at once.
    if (channel >= 0 && channel < kChannels && owners_[channel] == owner) owners_[channel] = nullptr;
}

void AudioModule::Track(AudioSource& source) {
    // A source listed twice would have its clock advanced twice in one EndFrame. The handle is
    // compared because the stored pointer may be stale.
    for (auto& t : tracked_)
        if (t.handle.Get() == &source) return;
    tracked_.push_back({Handle<AudioSource>(&source), &source});
}

bool AudioModule::ListenerPosition(Vec2& position, float& halfWidth) {
    uint64_t frame = runtime_.time().frameCount;
    // The camera is looked up once a frame, by the first caller, and later callers share that
    // answer even if the camera moves meanwhile.
    if (frame != listenerFrame_) {
        listenerFrame_ = frame;
        GameObject* cam = runtime_.FindWithTag("MainCamera");
        hasListener_ = cam != nullptr;
        if (cam) {
            listener_ = cam->transform().position().xy();
            Screen& screen = GetScreen(runtime_);
            float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
            // An orthographic size of 5 on a 1280 by 720 screen gives a half width of about 8.9. A
            // tagged object without a Camera keeps the previous width.
            if (auto* c = cam->GetComponent<Camera>()) listenerHalfWidth_ = c->orthographicSize * aspect;
        }
    }
    position = listener_;
    halfWidth = listenerHalfWidth_;
    return hasListener_;
}

}  // namespace engine
