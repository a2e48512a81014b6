// Retry of the heaviest level: the scene work of loading L9 again while it runs (read the
// file, build the objects, tear the old ones down, wake the new ones) plus the frame that
// activates it, as the restart button does it. Prints p50 and p99 over the iterations next
// to the goal of 1 ms at p99, with the ratio, and the p99 of the thread's own CPU time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_RetryL9SceneWork(benchmark::State& state) {
    const fakeout::bench::ScratchFolder prefs;
    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.prefsDir = prefs.Path();
    cfg.echoLog = false;
    cfg.seed = 1;
    constexpr double kFrame = 1.0 / 60.0;
    {
        auto rt = engine::CreateRuntime(cfg, engine::EngineOptions{});
        // The long-lived managers come from the boot scene, as in the game.
        rt->LoadScene("Boot");
        rt->RunFrames(10, kFrame);
        rt->LoadScene("L9");
        rt->RunFrames(30, kFrame);
        std::vector<double> samples, cpuSamples;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuSeconds();
            rt->LoadScene("L9");
            rt->Frame(kFrame);
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            samples.push_back(seconds);
            cpuSamples.push_back(ThreadCpuSeconds() - cpuStart);
            state.SetIterationTime(seconds);
            // A few frames of play between retries, not timed.
            state.PauseTiming();
            rt->RunFrames(5, kFrame);
            state.ResumeTiming();
        }
        if (rt->ActiveSceneName() != "L9") state.SkipWithError("L9 did not load");
        const double p50 = Percentile(samples, 0.50) * 1e3, p99 = Percentile(samples, 0.99) * 1e3;
        state.counters["p50_ms"] = p50;
        state.counters["p99_ms"] = p99;
        // On a shared machine the wall clock also counts time the thread was not running.
        state.counters["p99_thread_cpu_ms"] = Percentile(cpuSamples, 0.99) * 1e3;
        state.counters["goal_p99_ms"] = 1.0;
        state.counters["ratio_p99_to_goal"] = p99 / 1.0;
    }
}
BENCHMARK(BM_RetryL9SceneWork)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
