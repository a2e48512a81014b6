// fakeout: the game's entry point. Opens the window, starts the first scene and runs frames
// with the real elapsed time until the game asks to quit.
//
//   fakeout [--frames N] [--screenshot FILE] [--record FILE] [--replay FILE] [--level NAME]
//           [--game-dir DIR]
//
// --frames N stops after N frames (exit code 0); --screenshot FILE saves the last frame as a
// PNG. Both are for smoke runs and README pictures. --game-dir DIR (or $FAKEOUT_GAME_DIR)
// points at another game folder (the one holding Scenes/ and Data/); without it the game reads
// its installed data (see FindGameDir).
//
// --record FILE writes the keyboard, mouse and touch input of the first level played (from
// the level list, or the one named by --level) to a replay file (Engine/Input/Replay.h) when
// the game quits; $FAKEOUT_RECORD does the same. --replay FILE opens the replay's level and
// plays the file back in the window. Both run on a fixed frame time and a fresh, temporary
// preference folder, as the headless tests do, so that what was recorded plays back the same.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Engine.h"
#include "Engine/Input/DesktopRecorder.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/Replay.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Render/RenderModule.h"
#include "Game/Scripts/Global/Tags.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: fakeout [--frames N] [--screenshot FILE] [--record FILE] [--replay FILE] [--level NAME]\n"
    "               [--game-dir DIR]\n";

struct Options {
    long frames = -1;  // -1: until quit
    std::string screenshot;
    std::string record;
    std::string replay;
    std::string level;
    std::string gameDir;
};

int Usage(const char* problem) {
    std::fprintf(stderr, "fakeout: %s\n%s", problem, kUsage);
    return 2;
}

// The menus before a level; a recording starts with the first scene that is none of them.
bool IsMenu(const std::string& scene) {
    return scene.empty() || scene == "Boot" || scene == "StartPage" || scene == "LevelSelect";
}

bool HasScenes(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / "Scenes", ec);
}

// The game folder (Scenes/ and Data/). Asked for: --game-dir, else $FAKEOUT_GAME_DIR, taken as
// given. Otherwise the installed layout beside the binary (<prefix>/games/fakeout reads
// <prefix>/share/games/fakeout), then a Game/ folder beside it or the binary's own folder, and
// only last the source tree it was built from, so that a build runs without installing.
struct GameDir {
    std::string path;                // empty: none found
    std::vector<std::string> tried;  // in the order looked at, for the error
};

GameDir FindGameDir(const std::string& asked) {
    GameDir found;
    if (!asked.empty()) {
        found.path = asked;
        return found;
    }
    if (const char* env = std::getenv("FAKEOUT_GAME_DIR"); env && *env) {
        found.path = env;
        return found;
    }
    std::vector<fs::path> candidates;
    if (const std::string base = engine::ExecutableFolder(); !base.empty()) {
        const fs::path exe(base);
        candidates.push_back((exe / FAKEOUT_DATA_FROM_BIN).lexically_normal());
        candidates.push_back(exe / "Game");
        candidates.push_back(exe);
    }
    candidates.emplace_back(FAKEOUT_SOURCE_GAME_DIR);
    for (const fs::path& dir : candidates) {
        found.tried.push_back(dir.string());
        if (HasScenes(dir)) {
            found.path = dir.string();
            break;
        }
    }
    return found;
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
        } else if (arg == "--record" && i + 1 < argc) {
            options.record = argv[++i];
        } else if (arg == "--replay" && i + 1 < argc) {
            options.replay = argv[++i];
        } else if (arg == "--level" && i + 1 < argc) {
            options.level = argv[++i];
        } else if (arg == "--game-dir" && i + 1 < argc) {
            options.gameDir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }

    if (options.record.empty())
        if (const char* env = std::getenv("FAKEOUT_RECORD"); env && *env) options.record = env;
    if (!options.record.empty() && !options.replay.empty())
        return Usage("--record and --replay exclude each other");
    std::optional<engine::Replay> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = engine::Replay::Load(options.replay, error);
        if (!replay) {
            std::fprintf(stderr, "fakeout: %s\n", error.c_str());
            return 1;
        }
        options.level = replay->scene;
    }
    const bool fixedFrames = replay || !options.record.empty();

    const GameDir gameDir = FindGameDir(options.gameDir);
    if (gameDir.path.empty()) {
        std::string tried;
        for (const std::string& dir : gameDir.tried) tried += "\n  " + dir;
        std::fprintf(stderr,
                     "fakeout: no game data (a folder holding Scenes/ and Data/) in any of:%s\n"
                     "Install the game, or name its folder with --game-dir DIR.\n",
                     tried.c_str());
        return 1;
    }
    // Said once, so a smoke run can tell which copy of the data it started on.
    std::printf("fakeout: game data from %s\n", gameDir.path.c_str());
    std::fflush(stdout);

    engine::RuntimeConfig config;
    config.gameDir = gameDir.path;
    config.prefsDir = engine::DefaultPrefsFolder();
    std::string scratchPrefs;
    if (fixedFrames) {
        // A recorded play starts from no saved progress, as the tests do, and leaves the
        // player's own progress alone.
        std::error_code ec;
        fs::path dir =
            fs::temp_directory_path(ec) /
            ("fakeout-replay-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir, ec);
        scratchPrefs = config.prefsDir = dir.string();
    }
    engine::EngineOptions engineOptions;
    engineOptions.headless = false;
    auto runtime = engine::CreateRuntime(config, engineOptions);
    if (!runtime) {
        std::fprintf(stderr, "fakeout: no display available (%s)\n", engine::PlatformError().c_str());
        engine::ShutdownPlatform();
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

    engine::InputState* input = &engine::Input(*runtime);
    std::unique_ptr<engine::DesktopRecorder> recorder;
    if (!options.record.empty()) recorder = std::make_unique<engine::DesktopRecorder>(*runtime);
    std::optional<engine::ReplayPlayer> player;
    const double fixedFrame = replay ? replay->frameTime : 1.0 / 60.0;
    const uint32_t seed = replay ? replay->seed : 1;
    bool levelAsked = false;
    int levelFrame = -1;  // frames since the replay's level became active

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    long frame = 0;
    while (!runtime->QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        Clock::time_point now = Clock::now();
        // The first frame has no predecessor: call it one 60 Hz frame.
        double elapsed = frame == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        if (fixedFrames) {
            // Paced to the wall clock, but every frame lasts exactly the same game time.
            if (elapsed < fixedFrame)
                std::this_thread::sleep_for(std::chrono::duration<double>(fixedFrame - elapsed));
            now = Clock::now();
            elapsed = fixedFrame;
        }
        last = now;
        if (recorder) recorder->Pump();
        if (player && input) player->Inject(*input, levelFrame);
        runtime->Frame(elapsed);
        ++frame;
        if (levelFrame >= 0) ++levelFrame;
        if (recorder) recorder->EndFrame();

        const std::string& scene = runtime->ActiveSceneName();
        // The named level opens straight from the start page, once the managers are up.
        if (!options.level.empty() && !levelAsked && scene == "StartPage") {
            levelAsked = runtime->LoadScene(options.level);
            if (!levelAsked) break;
        }
        const bool levelOn = options.level.empty() ? !IsMenu(scene) : scene == options.level;
        if (levelFrame < 0 && levelOn && (recorder || replay)) {
            runtime->random().Seed(seed);
            runtime->ResetFixedStepPhase();
            levelFrame = 0;
            if (recorder) recorder->Start(scene, seed);
            if (replay) player.emplace(*replay);
            std::printf("fakeout: %s %s from here\n", recorder ? "recording" : "replaying", scene.c_str());
            std::fflush(stdout);
        }
    }
    if (levelFrame >= 0) {
        // What the play came to, to compare with the same replay played headless.
        engine::GameObject* hero = runtime->FindWithTag(fakeout::tags::kPlayer);
        const engine::Vec3 at = hero ? hero->transform().position() : engine::Vec3{};
        const char* end = runtime->FindWithTag(fakeout::tags::kNextLevelPanel) ? "finished"
                          : runtime->FindWithTag(fakeout::tags::kDeadPanel)    ? "died"
                                                                               : "playing";
        std::printf("fakeout: %s after %d frames: %s, character %s (%.3f, %.3f)\n",
                    runtime->ActiveSceneName().c_str(), levelFrame, end, hero ? "at" : "gone", at.x, at.y);
    }
    if (recorder && recorder->recording()) {
        std::string error;
        if (recorder->replay().Save(options.record, error))
            std::printf("fakeout: recorded %zu events of %s into %s\n", recorder->replay().events.size(),
                        recorder->replay().scene.c_str(), options.record.c_str());
        else
            std::fprintf(stderr, "fakeout: %s\n", error.c_str());
    } else if (recorder) {
        std::fprintf(stderr, "fakeout: no level was played; nothing recorded\n");
    }

    if (const engine::RenderModule* render = engine::GetRender(*runtime))
        // How much of the run the window was left as it was (nothing on screen changed).
        std::printf("fakeout: %llu frames shown, %llu left unchanged on screen\n",
                    static_cast<unsigned long long>(render->framesShown()),
                    static_cast<unsigned long long>(render->framesSkipped()));

    int status = 0;
    if (!options.screenshot.empty()) {
        if (engine::SaveScreenshot(*runtime, options.screenshot))
            std::printf("fakeout: saved %s\n", options.screenshot.c_str());
        else
            status = 1;
    }
    runtime.reset();
    engine::ShutdownPlatform();
    if (!scratchPrefs.empty()) {
        std::error_code ec;
        fs::remove_all(scratchPrefs, ec);
    }
    return status;
}
