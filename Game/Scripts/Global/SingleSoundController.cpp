#include "Game/Scripts/Global/SingleSoundController.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Global/PrefKeys.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(SingleSoundController);

void SingleSoundController::Start() {
    allAudioSources.clear();
    for (engine::AudioSource* source : runtime().FindObjectsOfType<engine::AudioSource>())
        allAudioSources.emplace_back(source);
    std::vector<engine::AudioSource*>& live = liveSources_.Forget();
    live.clear();
    live.reserve(allAudioSources.size());
}

void SingleSoundController::Update() {
    // Only an exact 0 is a pause: slow and fast levels keep their sound.
    float target = 0;
    if (runtime().timeScale() != 0) target = soundOn_.Get(prefs()) == 1 ? 1.0f : 0.0f;
    const auto& live = liveSources_.Get(runtime().Releases(), [&](std::vector<engine::AudioSource*>& found) {
        found.clear();  // within the room taken at start
        for (const auto& handle : allAudioSources)
            if (engine::AudioSource* source = handle.Get()) found.push_back(source);
    });
    // Written only when it differs: on most frames nothing changes.
    for (engine::AudioSource* source : live)
        if (source->volume != target) source->volume = target;
}

}  // namespace fakeout
