#pragma once
// The scene-wide volume keeper: every frame it forces the audio sources found when the scene
// started to the sound setting, and mutes them all while the game is paused (time scale 0).

#include <cstdint>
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
    // The live ones among them, read from the handles when the runtime last let something go
    // (Runtime::Releases): until it lets go again they are all still there, and the frame
    // reads only the sources, not each handle's token beside them.
    std::vector<engine::AudioSource*> liveSources_;
    uint64_t liveSourcesAt_ = ~uint64_t{0};
    engine::CachedPrefInt soundOn_{prefkeys::kSoundOn, 1};
};

}  // namespace fakeout
