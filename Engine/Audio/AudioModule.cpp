#include "Engine/Audio/AudioModule.h"

#include <fstream>
#include <sstream>

#include "Engine/Render/Renderers.h"
#include "Engine/Render/Screen.h"

namespace engine {

AudioModule::AudioModule(Runtime& runtime, bool headless) : runtime_(runtime), headless_(headless) {
    owners_.assign(kChannels, nullptr);
    // Room for every channel's source up front: sounds starting in play grow nothing.
    tracked_.reserve(kChannels);
    endFrameTracked_.reserve(kChannels);
    endFrameKeep_.reserve(kChannels);
    GetScreen(runtime_);  // made now, not while the frame loop walks the modules
    if (headless_) return;
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        audioInit_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            reason = Mix_GetError();
        } else {
            deviceOpen_ = true;
            Mix_AllocateChannels(kChannels);
        }
    }
    if (!deviceOpen_) runtime_.log().Warning("Audio: no audio device (" + reason + "); running silently");
}

AudioModule::~AudioModule() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (auto& [path, clip] : clips_) {
            if (clip->chunk) Mix_FreeChunk(clip->chunk);
            clip->chunk = nullptr;
        }
        Mix_CloseAudio();
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClipData> AudioModule::LoadClip(const std::string& path, std::string& error) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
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
    std::ifstream in(full, std::ios::binary);
    if (!in) return fail("no such file in the data folder");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto clip = std::make_shared<AudioClipData>();
    clip->path = path;
    std::string why;
    if (!ReadWavInfo(bytes.str(), *clip, why)) return fail(why);
    if (deviceOpen_) {
        clip->chunk = Mix_LoadWAV(full.c_str());
        if (!clip->chunk)
            runtime_.log().Warning("Audio: SDL_mixer cannot decode \"" + path + "\" (" + Mix_GetError() +
                                   "); it plays silently");
    }
    clips_[path] = clip;
    return clip;
}

int AudioModule::StartChannel(const AudioClipData& clip, bool loop, const void* owner) {
    if (!deviceOpen_ || !clip.chunk) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (owners_[ch]) continue;
        if (Mix_PlayChannel(ch, clip.chunk, loop ? -1 : 0) < 0) return -1;
        owners_[ch] = owner;
        return ch;
    }
    return -1;  // all channels taken: the sound keeps its state but is not heard
}

void AudioModule::StopChannel(int channel, const void* owner) {
    if (channel < 0 || channel >= kChannels || owners_[channel] != owner) return;
    if (deviceOpen_) Mix_HaltChannel(channel);
    owners_[channel] = nullptr;
}

void AudioModule::PauseChannel(int channel, const void* owner, bool paused) {
    if (channel < 0 || channel >= kChannels || owners_[channel] != owner || !deviceOpen_) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void AudioModule::ApplyChannel(int channel, const void* owner, float volume, float pan) {
    if (channel < 0 || channel >= kChannels || owners_[channel] != owner || !deviceOpen_) return;
    Mix_Volume(channel, static_cast<int>(mathf::Clamp01(volume) * MIX_MAX_VOLUME + 0.5f));
    auto side = [](float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f); };
    Mix_SetPanning(channel, side(pan <= 0 ? 1 : 1 - pan), side(pan >= 0 ? 1 : 1 + pan));
}

void AudioModule::ReleaseChannel(int channel, const void* owner) {
    // The clip ran out by its length: the mixer finishes the channel itself.
    if (channel >= 0 && channel < kChannels && owners_[channel] == owner) owners_[channel] = nullptr;
}

void AudioModule::Track(AudioSource& source) {
    for (auto& h : tracked_)
        if (h.Get() == &source) return;
    tracked_.emplace_back(&source);
}

bool AudioModule::ListenerPosition(Vec2& position, float& halfWidth) {
    uint64_t frame = runtime_.time().frameCount;
    if (frame != listenerFrame_) {
        listenerFrame_ = frame;
        GameObject* cam = runtime_.FindWithTag("MainCamera");
        hasListener_ = cam != nullptr;
        if (cam) {
            listener_ = cam->transform().position().xy();
            Screen& screen = GetScreen(runtime_);
            float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
            if (auto* c = cam->GetComponent<Camera>()) listenerHalfWidth_ = c->orthographicSize * aspect;
        }
    }
    position = listener_;
    halfWidth = listenerHalfWidth_;
    return hasListener_;
}

}  // namespace engine
