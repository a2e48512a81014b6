#pragma once
// Audio: clips loaded from the data folder (WAV) and sources that play them through
// SDL_mixer, or silently with the same state on a headless runtime.

#include <memory>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace engine {

struct AudioClipData;

// A sound file under the data folder; in scene files its relative path ("Sounds/jump.wav").
struct AudioClip {
    std::string path;
    std::shared_ptr<const AudioClipData> data;
    float length() const;  // seconds; 0 for none
    explicit operator bool() const { return data != nullptr; }
    bool operator==(const AudioClip& o) const { return path == o.path; }
    static AudioClip Load(Runtime& runtime, const std::string& path);
};
template <>
struct FieldCodec<AudioClip> {
    static void Read(const Json& j, AudioClip& v, FieldContext& c);
    static Json Write(const AudioClip& v, FieldContext&) { return v.path.empty() ? Json(nullptr) : Json(v.path); }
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
    void Fields(FieldVisitor& f) override;

    void Play();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    void Stop();
    void Pause();
    bool isPlaying() const;  // follows the clip's length, also headless
    float playbackTime() const;

    struct Impl;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
