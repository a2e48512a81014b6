// Sound clip loader, with an audio device open (SDL's dummy driver), so that a clip the reader
// takes also goes through the mixer as in the game. A music clip (Ogg Vorbis) is decoded as it
// plays, on the audio thread; here a second and a half of it is mixed through the same code.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Engine/Audio/AudioModule.h"
#include "Engine/Audio/MusicStreams.h"
#include "Engine/Core/Log.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

namespace {

// Opening and closing the device costs tens of milliseconds, so one device serves many
// inputs, each under a file name of its own (the module caches clips by path); it is made
// anew now and then so that the decoded clips it keeps do not pile up.
constexpr int kInputsPerDevice = 128;

struct Device {
    std::unique_ptr<engine::Runtime> runtime;
    engine::AudioModule* audio = nullptr;
    int inputs = 0;
};

Device& Current() {
    static Device device;
    if (!device.runtime || device.inputs >= kInputsPerDevice) {
        device.runtime.reset();
        engine::RuntimeConfig config;
        config.gameDir = MirrorGameDir();
        config.echoLog = std::getenv("FAKEOUT_FUZZ_LOG") != nullptr;
        device.runtime = std::make_unique<engine::Runtime>(config);
        device.audio = &device.runtime->AddModule<engine::AudioModule>(*device.runtime, false);
        device.inputs = 0;
        if (!device.audio->deviceOpen()) Violation("the dummy audio device did not open");
    }
    return device;
}

// Starts a streamed clip and mixes its first buffers into silence, as the audio thread would.
void PlaySome(engine::AudioModule& audio, const engine::AudioClipData& clip) {
    engine::MusicStreams* music = audio.music();
    if (!music) return;
    std::string error;
    const int id = music->Start(clip, false, error);
    if (id < 0) {
        if (error.empty()) Violation("a stream refused without a reason");
        return;
    }
    std::vector<Sint16> buffer(4096);  // the device's 16-bit samples
    for (int round = 0; round < 16 && music->Playing(id); ++round) {
        std::fill(buffer.begin(), buffer.end(), Sint16{0});
        music->Mix(reinterpret_cast<Uint8*>(buffer.data()), static_cast<int>(buffer.size() * sizeof(Sint16)));
    }
    music->Stop(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Device& device = Current();
    const std::string path = "Sounds/Fuzz-" + std::to_string(device.inputs++) + ".wav";
    const std::string file = MirrorGameDir() + "/Data/" + path;
    if (!WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size)))
        Violation("cannot write the clip");
    std::string error;
    auto clip = device.audio->LoadClip(path, error);
    std::remove(file.c_str());
    if (!clip) {
        if (error.empty()) Violation("refused without a reason");
        return 0;
    }
    if (!std::isfinite(clip->length) || clip->length < 0) Violation("a clip length that is no duration");
    if (clip->streamed) PlaySome(*device.audio, *clip);
    return 0;
}
