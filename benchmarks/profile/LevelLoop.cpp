// Runs one level's headless frames in a loop for profilers and prints the mean wall time per
// frame. Instruction counts barely move when other work shares the machine, so they compare two
// builds where times cannot (this machine has no hardware counters; callgrind counts them):
//
//   build/default/benchmarks/fakeout_level_loop L9 idle 20000
//   perf record -g build/default/benchmarks/fakeout_level_loop L12 running 50000
//   valgrind --tool=callgrind --toggle-collect='*TimedFrame*'
//       build/default/benchmarks/fakeout_level_loop L9 idle 2000      (one line; Ir / 2000)
//
// "running" holds Move right and reopens the level every 150 frames (reopening is neither timed
// nor inside TimedFrame, so callgrind counts only the frames the benchmark would time).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"
#include "Engine/Input/Input.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRunFrames = 150;

// Kept out of line so a profiler can count exactly the timed frames.
[[gnu::noinline]] double TimedFrame(engine::Runtime& rt) {
    const auto t0 = std::chrono::steady_clock::now();
    rt.Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <scene> [idle|running] [frames]\n", argv[0]);
        return 2;
    }
    const std::string level = argv[1];
    const bool run = argc > 2 && std::string(argv[2]) == "running";
    const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20000;

    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.echoLog = false;
    cfg.seed = 1;
    auto rt = engine::CreateRuntime(cfg, engine::EngineOptions{});
    rt->LoadScene("Boot");
    rt->RunFor(0.3, kFrame);
    auto open = [&] {
        rt->LoadScene(level);
        rt->RunFrames(30, kFrame);
        engine::Input(*rt).InjectAction("Move", engine::InputPhase::Performed, {run ? 1.0f : 0.0f, 0});
        rt->RunFrames(2, kFrame);
    };
    open();

    double seconds = 0;
    for (int i = 0; i < frames; ++i) {
        if (run && i > 0 && i % kRunFrames == 0) open();
        seconds += TimedFrame(*rt);
    }
    std::printf("%s %s: %d frames, %.3f us per frame\n", level.c_str(), run ? "running" : "idle", frames,
                seconds / frames * 1e6);
    return 0;
}
