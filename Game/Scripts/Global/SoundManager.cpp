#include "Game/Scripts/Global/SoundManager.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Global/PrefKeys.h"
#include "Game/Scripts/Global/SingleInstance.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(SoundManager);

void SoundManager::Fields(engine::FieldVisitor& f) {
    f("maxAudioSources", maxAudioSources);
    f("audioSourceTemplate", audioSourceTemplate);
}

void SoundManager::Awake() {
    if (!ClaimSingleInstance(*this, Instance)) return;
    const std::string where =
        "SoundManager on \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\"";
    if (maxAudioSources < 0) {
        log().Warning(where + ": maxAudioSources is " + engine::FormatNumber(maxAudioSources) +
                      "; sound effects stay silent");
        return;
    }
    if (maxAudioSources == 0) return;  // a silent manager asked for by the scene
    if (!audioSourceTemplate) {
        log().Error(where + ": audioSourceTemplate is not set; sound effects stay silent");
        return;
    }
    if (audioSourceTemplate->gameObject() == gameObject() ||
        gameObject()->IsDescendantOf(audioSourceTemplate->gameObject())) {
        // Copying it would copy the manager itself.
        log().Error(where +
                    ": audioSourceTemplate must not be on the manager's object or above it; "
                    "sound effects stay silent");
        return;
    }
    InitializeAudioSources();
}

void SoundManager::InitializeAudioSources() {
    engine::AudioSource* source = audioSourceTemplate.Get();
    // The copies wake inside Instantiate, so the template's play-at-start flag is held off
    // while copying instead of being switched off afterwards.
    const bool templatePlaysOnAwake = source->playOnAwake;
    source->playOnAwake = false;
    for (int i = 0; i < maxAudioSources; ++i) {
        engine::GameObject* copy = runtime().Instantiate(*source->gameObject(), gameObject());
        // A template kept inactive in the scene must still give sources that can play.
        copy->SetActive(true);
        if (engine::AudioSource* pooled = copy->GetComponent<engine::AudioSource>()) {
            pooled->playOnAwake = false;
            audioSources.emplace_back(pooled);
        }
    }
    if (audioSourceTemplate) audioSourceTemplate->playOnAwake = templatePlaysOnAwake;
}

engine::AudioSource* SoundManager::GetAvailableAudioSource() const {
    engine::AudioSource* first = nullptr;
    for (const auto& handle : audioSources) {
        engine::AudioSource* source = handle.Get();
        if (!source) continue;  // destroyed from outside; the rest of the pool still serves
        if (!source->isPlaying()) return source;
        if (!first) first = source;
    }
    // All busy: the first one is cut off and reused.
    return first;
}

void SoundManager::PlaySFX(const engine::AudioClip& clip, engine::Transform* transformPos, float volume) {
    if (prefs().GetInt(prefkeys::kSoundOn, 1) != 1) return;
    // Looked up at every call: the panel comes and goes with the level's end.
    if (runtime().FindWithTag(tags::kNextLevelPanel)) return;
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return;
    if (transformPos) {
        source->transform().SetPosition(transformPos->position());
        source->spatialBlend = 1;
    } else {
        source->spatialBlend = 0;
    }
    source->clip = clip;
    source->volume = volume;
    source->Play();  // from the beginning, cutting off what it played
}

}  // namespace fakeout
