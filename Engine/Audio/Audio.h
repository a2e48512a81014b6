#pragma once
// Audio: clips loaded from the data folder (WAV) and sources that play them through
// SDL_mixer, or silently with the same state on a headless runtime or without a device.
//
// Playback state follows the clip's length in real (unscaled) frame time, so sounds and
// music run on while the time scale is 0, and isPlaying() means the same with or without a
// device. pitch is kept as data only: SDL_mixer has no per-channel pitch, and the tracked
// length stays that of the clip.

#include <memory>
#include <string>
#include <string_view>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/EngineOptions.h"

namespace engine {

struct AudioClipData;

// A clip's data path, shared by copies: a clip handed by value to a routine or a source asks
// the heap for nothing.
class ClipPath {
public:
    ClipPath() = default;
    explicit ClipPath(std::string text) { *this = std::move(text); }
    ClipPath& operator=(std::string text) {
        text_ = text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text));
        return *this;
    }
    const std::string& str() const { return text_ ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return !text_; }
    friend bool operator==(const ClipPath& a, const ClipPath& b) { return a.str() == b.str(); }
    friend bool operator==(const ClipPath& a, std::string_view b) { return a.str() == b; }

private:
    static const std::string& Empty() {
        static const std::string none;
        return none;
    }
    std::shared_ptr<const std::string> text_;
};

// A sound file under the data folder; in scene files its relative path ("Sounds/jump.wav").
// Loaded once per runtime and shared. A file that cannot be read gives an empty clip and one
// error line naming the file (and, from scene data, the field).
struct AudioClip {
    ClipPath path;
    std::shared_ptr<const AudioClipData> data;
    float length() const;  // seconds; 0 for none
    explicit operator bool() const { return data != nullptr; }
    bool operator==(const AudioClip& o) const { return path == o.path; }
    static AudioClip Load(Runtime& runtime, const std::string& path);
};
template <>
struct FieldCodec<AudioClip> {
    static void Read(const Json& j, AudioClip& v, FieldContext& c);
    static void Write(const AudioClip& v, Json& out, FieldContext& c);
};

// A copy shares the loaded clip: reading the path again would find the same cache entry, or
// report a missing file a second time.
template <>
struct FieldCopy<AudioClip> {
    static void Copy(const AudioClip& from, AudioClip& to, CopyContext&) { to = from; }
};

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0: flat, 1: placed in the world by position
    // Full spatial sound: full volume up to minDistance from the main camera (the object
    // tagged "MainCamera", in the plane), silent from maxDistance, linear between; panned by
    // the horizontal offset over the camera's half view width.
    float minDistance = 1;
    float maxDistance = 20;
    void Fields(FieldVisitor& f) override;

    void Play();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;      // the clip or a one-shot sounds; follows the length, also headless
    float playbackTime() const;  // seconds into the clip of Play
    // Gain and stereo pan (-1 left .. 1 right) applied to the channel this frame, after the
    // spatial blend; the same with or without a device.
    float effectiveVolume() const;
    float stereoPan() const;

    struct Impl;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class AudioModule;
    Impl& impl();
    std::unique_ptr<Impl> impl_;
};

// Adds the audio module; opens an SDL_mixer device unless headless.
void InstallAudio(Runtime& runtime, const EngineOptions& options);

}  // namespace engine
