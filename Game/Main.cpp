// fakeout: the game's entry point. Opens the window, starts the first scene and runs frames
// with the real elapsed time until the game asks to quit.
//
//   fakeout [--frames N] [--screenshot FILE]
//
// --frames N stops after N frames (exit code 0); --screenshot FILE saves the last frame as a
// PNG. Both are for smoke runs and README pictures. $FAKEOUT_GAME_DIR points at another
// game folder (the one holding Scenes/ and Data/).

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Core/Prefs.h"
#include "Engine/Engine.h"
#include "Engine/Render/RenderModule.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    long frames = -1;  // -1: until quit
    std::string screenshot;
};

int Usage(const char* problem) {
    std::fprintf(stderr, "fakeout: %s\nusage: fakeout [--frames N] [--screenshot FILE]\n", problem);
    return 2;
}

bool HasScenes(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / "Scenes", ec);
}

std::string FindGameDir() {
    if (const char* env = std::getenv("FAKEOUT_GAME_DIR"); env && *env) return env;
    if (HasScenes(FAKEOUT_SOURCE_GAME_DIR)) return FAKEOUT_SOURCE_GAME_DIR;
    if (char* base = SDL_GetBasePath()) {
        fs::path exe(base);
        SDL_free(base);
        for (const fs::path& dir : {exe / "Game", exe})
            if (HasScenes(dir)) return dir.string();
    }
    return FAKEOUT_SOURCE_GAME_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.frames < 0) return Usage("--frames takes a whole number");
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: fakeout [--frames N] [--screenshot FILE]\n");
            return 0;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }

    engine::RuntimeConfig config;
    config.gameDir = FindGameDir();
    config.prefsDir = engine::DefaultPrefsFolder();
    engine::EngineOptions engineOptions;
    engineOptions.headless = false;
    auto runtime = engine::CreateRuntime(config, engineOptions);
    if (!runtime) {
        std::fprintf(stderr, "fakeout: no display available (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    std::string first;
    for (const char* name : {"Boot", "SampleScene", "StartPage"})
        if (runtime->SceneExists(name)) {
            first = name;
            break;
        }
    if (first.empty()) {
        // A game folder without its scenes still opens, so the window and loop can be checked.
        std::fprintf(stderr,
                     "fakeout: no Boot, SampleScene or StartPage scene in %s/Scenes; the world is empty\n",
                     config.gameDir.c_str());
    } else {
        std::printf("fakeout: starting with scene %s\n", first.c_str());
        std::fflush(stdout);
        runtime->LoadScene(first);
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    while (!runtime->QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has no predecessor: call it one 60 Hz frame.
        double elapsed = frame == 0 ? 1.0 / 60.0 : static_cast<double>(now - last) / frequency;
        last = now;
        runtime->Frame(elapsed);
        ++frame;
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        if (engine::SaveScreenshot(*runtime, options.screenshot))
            std::printf("fakeout: saved %s\n", options.screenshot.c_str());
        else
            status = 1;
    }
    runtime.reset();
    SDL_Quit();
    return status;
}
