// Start-up with audio against start-up without an audio device, and peak memory of a short
// session, each printed next to its floor with the ratio.
//
// BM_StartupToFirstFrame runs in this process: a runtime with every module (headless except
// audio), the boot scene and its first frame, once on SDL's dummy audio driver and once with
// no device, alternating so that drift hits both alike. The device's closing (SDL joins its
// thread) happens after the clock stops.
//
// BM_GameProcess* run the game binary itself as a child process (it needs an X display, e.g.
// under xvfb-run) and read the kernel's accounting of the finished child: CPU time of start
// to the first frame and exit (--frames 1), and peak resident memory of start and 4 s of play
// (--frames 240 at 60 frames per second). The binary is build/<preset>/fakeout beside this
// benchmark's folder, or $FAKEOUT_GAME_BINARY.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ChildProcess.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioModule.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Tween/Tween.h"

namespace {

using fakeout::bench::Median;

// Seconds from an empty process state to the end of the boot scene's first frame.
double StartOnce(bool audio, const std::string& prefsDir) {
    setenv("SDL_AUDIODRIVER", audio ? "dummy" : "none-here", 1);
    auto start = std::chrono::steady_clock::now();
    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.prefsDir = prefsDir;
    cfg.echoLog = false;
    cfg.seed = 1;
    auto rt = std::make_unique<engine::Runtime>(cfg);
    // The device is opened as the game opens it; everything else stays headless.
    rt->AddModule<engine::AudioModule>(*rt, false);
    engine::InstallPhysics(*rt);
    engine::InstallPresentation(*rt, engine::EngineOptions{});
    engine::InstallTweens(*rt);
    engine::InstallAnimation(*rt);
    rt->LoadScene("Boot");
    rt->Frame(1.0 / 60.0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(rt.get());
    rt.reset();
    return seconds;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const fakeout::bench::ScratchFolder scratch;
    const std::string& prefs = scratch.Path();
    std::vector<double> withAudio, withoutAudio;
    StartOnce(true, prefs);  // warm the file cache
    for (auto _ : state) {
        withAudio.push_back(StartOnce(true, prefs));
        withoutAudio.push_back(StartOnce(false, prefs));
        state.SetIterationTime(withAudio.back());
    }
    const double a = Median(withAudio), b = Median(withoutAudio);
    state.counters["audio_ms"] = a * 1e3;
    state.counters["floor_no_device_ms"] = b * 1e3;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["goal_ratio"] = 1.2;
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// --- the game as a process ----------------------------------------------------------------

using fakeout::bench::ChildFigures;
using fakeout::bench::GameBinary;
using fakeout::bench::RunGame;

// Runs the game with the dummy audio driver and with none, in turn, and reports one figure of
// each and their ratio.
void CompareGameRuns(benchmark::State& state, int frames, const char* figure,
                     double (*pick)(const ChildFigures&), const char* unit) {
    const std::string binary = GameBinary();
    if (!std::getenv("DISPLAY") || binary.empty() || !std::filesystem::exists(binary)) {
        state.SkipWithError("needs the game binary and an X display (run under xvfb-run)");
        return;
    }
    std::vector<double> withAudio, withoutAudio;
    for (auto _ : state) {
        ChildFigures a = RunGame(binary, "dummy", {"--frames", std::to_string(frames)});
        ChildFigures b = RunGame(binary, "none-here", {"--frames", std::to_string(frames)});
        if (!a.ran || !b.ran) {
            state.SkipWithError("the game did not run to its last frame");
            return;
        }
        withAudio.push_back(pick(a));
        withoutAudio.push_back(pick(b));
        state.SetIterationTime(a.wallSeconds);
    }
    const double a = Median(withAudio), b = Median(withoutAudio);
    state.counters[std::string("audio_") + figure + unit] = a;
    state.counters[std::string("floor_no_device_") + figure + unit] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

void BM_GameProcessStartupCpu(benchmark::State& state) {
    CompareGameRuns(
        state, 1, "cpu_", [](const ChildFigures& f) { return f.cpuSeconds * 1e3; }, "ms");
    state.counters["goal_ratio"] = 1.2;
}
BENCHMARK(BM_GameProcessStartupCpu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_GameProcessPeakMemory4s(benchmark::State& state) {
    CompareGameRuns(
        state, 240, "peak_", [](const ChildFigures& f) { return f.peakMiB; }, "MiB");
}
BENCHMARK(BM_GameProcessPeakMemory4s)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
