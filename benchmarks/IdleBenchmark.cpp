// What a menu left alone costs, next to its floors.
//
// BM_UnchangedFrame runs in this process, on SDL's dummy video driver (a real window and
// software renderer, nothing on screen): the level list, which holds still, one frame at a
// time, with unchanged frames skipped and, as the floor it is compared with the other way
// round, with every frame drawn. Counters: skipped_us, drawn_us and drawn / skipped.
//
// BM_StartPageFrame runs the start page the same way, its frames drawn only where they changed
// against the same frames drawn whole.
//
// BM_GameProcessIdleCpu runs the game binary as a child process on the start page, or on the
// level list, without input (--frames 600, 10 s at 60 frames per second, boot included; it
// needs an X display, e.g. under xvfb-run) and an idle SDL window that only clears and presents at 60 frames
// per second (the floor), and reads the kernel's accounting of each: CPU seconds per wall second, and their
// ratio. The start page's decorations wander, so the page is still only part of the time.
// The binary is build/<preset>/fakeout beside this benchmark's folder, or $FAKEOUT_GAME_BINARY;
// SDL_RENDER_DRIVER picks the renderer of both.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "ChildProcess.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/RenderModule.h"

namespace {

namespace fs = std::filesystem;

using fakeout::bench::Median;

// --- in process -----------------------------------------------------------------------------

// The game windowed on SDL's dummy video driver, booted up to the start page, with no idle
// refresh; null (and the benchmark skipped) without a window.
std::unique_ptr<engine::Runtime> OpenStartPage(benchmark::State& state,
                                               const fakeout::bench::ScratchFolder& prefs,
                                               engine::RenderModule*& render) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.prefsDir = prefs.Path();
    cfg.echoLog = false;
    engine::EngineOptions options;
    options.headless = false;
    auto rt = engine::CreateRuntime(cfg, options);
    render = rt ? engine::GetRender(*rt) : nullptr;
    if (!render) {
        state.SkipWithError("no window on SDL's dummy video driver");
        return nullptr;
    }
    render->idlePresentInterval = 1e9;
    rt->LoadScene("Boot");
    for (int i = 0; i < 600 && rt->ActiveSceneName() != "StartPage"; ++i) rt->Frame(1.0 / 60.0);
    return rt;
}

void BM_UnchangedFrame(benchmark::State& state) {
    const fakeout::bench::ScratchFolder prefs;
    engine::RenderModule* render = nullptr;
    auto rt = OpenStartPage(state, prefs, render);
    if (!rt) return;
    rt->LoadScene("LevelSelect");
    for (int i = 0; i < 600 && rt->ActiveSceneName() != "LevelSelect"; ++i) rt->Frame(1.0 / 60.0);
    rt->RunFrames(30);
    if (rt->ActiveSceneName() != "LevelSelect") {
        state.SkipWithError("the level list did not open");
        return;
    }

    auto frameSeconds = [&](bool skip) {
        render->skipUnchangedFrames = skip;
        const auto start = std::chrono::steady_clock::now();
        rt->Frame(1.0 / 60.0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> skipped, drawn;
    for (auto _ : state) {
        skipped.push_back(frameSeconds(true));
        drawn.push_back(frameSeconds(false));
        state.SetIterationTime(skipped.back());
    }
    const double a = Median(skipped), b = Median(drawn);
    state.counters["skipped_us"] = a * 1e6;
    state.counters["drawn_us"] = b * 1e6;
    state.counters["drawn_over_skipped"] = a > 0 ? b / a : 0;
    rt.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_UnchangedFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The start page, whose decorations wander: windowed frames drawn only where they changed
// (the game's way) against the same frames drawn whole. Counters: part_us and whole_us (median
// whole frame, game update included), whole_over_part, in_part (share of the shown frames
// drawn in part) and part_pixels (mean pixels redrawn in such a frame, of 921,600).
void BM_StartPageFrame(benchmark::State& state) {
    const fakeout::bench::ScratchFolder prefs;
    engine::RenderModule* render = nullptr;
    auto rt = OpenStartPage(state, prefs, render);
    if (!rt) return;
    rt->RunFrames(60);
    if (rt->ActiveSceneName() != "StartPage") {
        state.SkipWithError("the start page did not open");
        return;
    }
    auto frameSeconds = [&] {
        const auto start = std::chrono::steady_clock::now();
        rt->Frame(1.0 / 60.0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Runs of frames, so that frames drawn in part build on one another as in the game.
    constexpr int kRun = 30;
    std::vector<double> part, whole;
    uint64_t shown = 0, inPart = 0, pixels = 0;
    for (auto _ : state) {
        render->skipUnchangedFrames = true;
        const uint64_t shown0 = render->framesShown(), part0 = render->framesRedrawnInPart(),
                       pixels0 = render->pixelsRedrawnInPart();
        double sum = 0;
        for (int i = 0; i < kRun; ++i) {
            const double t = frameSeconds();
            part.push_back(t);
            sum += t;
        }
        shown += render->framesShown() - shown0;
        inPart += render->framesRedrawnInPart() - part0;
        pixels += render->pixelsRedrawnInPart() - pixels0;
        render->skipUnchangedFrames = false;
        for (int i = 0; i < kRun; ++i) whole.push_back(frameSeconds());
        state.SetIterationTime(sum);
    }
    const double a = Median(part), b = Median(whole);
    state.counters["part_us"] = a * 1e6;
    state.counters["whole_us"] = b * 1e6;
    state.counters["whole_over_part"] = a > 0 ? b / a : 0;
    state.counters["in_part"] = shown ? static_cast<double>(inPart) / static_cast<double>(shown) : 0;
    state.counters["part_pixels"] = inPart ? static_cast<double>(pixels) / static_cast<double>(inPart) : 0;
    rt.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_StartPageFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// --- as processes ---------------------------------------------------------------------------

using fakeout::bench::ChildFigures;
using fakeout::bench::GameBinary;

// The floor: a window of the game's size and renderer that only clears and presents,
// paced to 60 frames per second as the game paces itself when presenting does not wait.
[[noreturn]] void IdleWindow(int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
    // As the game's window does: a software frame shown through shared memory on X11.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    // The renderer the game would pick for this window.
    SDL_Renderer* r = w ? engine::CreateWindowRenderer(w) : nullptr;
    if (!r) _exit(1);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(1.0 / 60.0);
    auto next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        next += std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(next);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    _exit(0);
}

// `binary` empty: the idle window. `level` non-empty: opened from the start page (--level).
ChildFigures Run(const std::string& binary, int frames, const std::string& level = {}) {
    if (binary.empty()) return fakeout::bench::RunChild("dummy", [&] { IdleWindow(frames); });
    std::vector<std::string> args = {"--frames", std::to_string(frames)};
    if (!level.empty()) args.insert(args.end(), {"--level", level});
    return fakeout::bench::RunGame(binary, "dummy", args);
}

void BM_GameProcessIdleCpu(benchmark::State& state, const std::string& level) {
    const std::string binary = GameBinary();
    if (!std::getenv("DISPLAY") || binary.empty() || !fs::exists(binary)) {
        state.SkipWithError("needs the game binary and an X display (run under xvfb-run)");
        return;
    }
    constexpr int kFrames = 600;
    std::vector<double> game, floor;
    for (auto _ : state) {
        ChildFigures g = Run(binary, kFrames, level);
        ChildFigures f = Run("", kFrames);
        if (!g.ran || !f.ran || !(g.wallSeconds > 0) || !(f.wallSeconds > 0)) {
            state.SkipWithError("the game or the idle window did not run to its last frame");
            return;
        }
        game.push_back(g.cpuSeconds / g.wallSeconds);
        floor.push_back(f.cpuSeconds / f.wallSeconds);
        state.SetIterationTime(g.wallSeconds);
    }
    const double a = Median(game), b = Median(floor);
    state.counters["game_cpu_per_wall"] = a;
    state.counters["floor_idle_window_cpu_per_wall"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}
BENCHMARK_CAPTURE(BM_GameProcessIdleCpu, StartPage, std::string())
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_GameProcessIdleCpu, LevelList, std::string("LevelSelect"))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace
