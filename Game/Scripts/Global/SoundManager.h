#pragma once
// The one entry for short sound effects: a long-lived manager with a fixed pool of audio
// sources made from a template. Silent while the "SoundOn" setting is off or the
// level-finished panel shows.

#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace fakeout {

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    // How many effects may sound at once, a count; 0 or less gives a silent manager.
    int maxAudioSources = 10;
    // Each pooled source is a copy of this one, with all its audio settings.
    engine::Handle<engine::AudioSource> audioSourceTemplate;

    // The live manager; a manager brought by a later scene removes itself.
    static inline engine::Handle<SoundManager> Instance;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    // Plays `clip` once on a free pooled source at `volume`. With `transformPos` the sound is
    // placed at that transform's world position and fully positional; without it, flat.
    void PlaySFX(const engine::AudioClip& clip, engine::Transform* transformPos, float volume);

    // The pool in creation order (children of this object, so they survive scene loads too).
    const std::vector<engine::Handle<engine::AudioSource>>& Pool() const { return audioSources; }

private:
    void InitializeAudioSources();
    engine::AudioSource* GetAvailableAudioSource() const;

    std::vector<engine::Handle<engine::AudioSource>> audioSources;
};

}  // namespace fakeout
