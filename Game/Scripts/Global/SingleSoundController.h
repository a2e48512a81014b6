#pragma once
// The scene-wide volume keeper: every frame it forces the audio sources found when the scene
// started to the sound setting, and mutes them all while the game is paused (time scale 0).

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Prefs.h"
#include "Game/Scripts/Global/PrefKeys.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace fakeout {

class SingleSoundController : public engine::Component {
    ENGINE_COMPONENT(SingleSoundController)
public:
    void Start() override;
    void Update() override;

private:
    // Taken once, at start, over every loaded scene (the long-lived managers' sources too);
    // sources destroyed since then are skipped.
    std::vector<engine::Handle<engine::AudioSource>> allAudioSources;
    // The live ones among them, kept until the runtime next lets something go.
    engine::KeptFromHandles<std::vector<engine::AudioSource*>> liveSources_;
    engine::CachedPrefInt soundOn_{prefkeys::kSoundOn, 1};
};

}  // namespace fakeout
