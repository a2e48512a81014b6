// Sound clip loader, with an audio device open (SDL's dummy driver), so that a clip the reader
// takes also goes through the mixer as in the game.
#include <cmath>
#include <cstdlib>

#include "Engine/Audio/AudioModule.h"
#include "Engine/Core/Log.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& game = MirrorGameDir();
    if (!WriteFile(game + "/Data/Sounds/Fuzz.wav",
                   std::string_view(reinterpret_cast<const char*>(data), size)))
        Violation("cannot write the clip");
    engine::RuntimeConfig config;
    config.gameDir = game;
    config.echoLog = std::getenv("FAKEOUT_FUZZ_LOG") != nullptr;
    engine::Runtime runtime(config);
    auto& audio = runtime.AddModule<engine::AudioModule>(runtime, false);
    if (!audio.deviceOpen()) Violation("the dummy audio device did not open");
    std::string error;
    auto clip = audio.LoadClip("Sounds/Fuzz.wav", error);
    if (!clip) {
        if (error.empty()) Violation("refused without a reason");
        return 0;
    }
    if (!std::isfinite(clip->length) || clip->length < 0) Violation("a clip length that is no duration");
    return 0;
}
