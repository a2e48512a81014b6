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

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Engine.h"
#include "Engine/Input/InputModule.h"
#include "Engine/Input/Replay.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Screen.h"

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

// Turns the window's keyboard, mouse and touch events into the injected input that the
// headless harness uses, and notes them once the level is on. Other events go on to the
// input module as they came.
class DesktopRecorder {
public:
    // Tunables, as the input module's keypad tilt and shake.
    float keypadTilt = 0.5f;
    float shakeStrength = 3.0f;
    int shakeFrames = 8;

    DesktopRecorder(engine::Runtime& runtime, engine::InputModule& input)
        : runtime_(runtime), input_(input), recorder_(input, replay_) {}

    engine::Replay& replay() { return replay_; }
    bool recording() const { return recording_; }

    // The level is on: from now on, input is noted with its frame.
    void Start(const std::string& scene, uint32_t seed) {
        recording_ = true;
        replay_.scene = scene;
        replay_.seed = seed;
        // A run key held through the load keeps running in the new scene: note it as pressed.
        if (move_.SqrLength() > 0) {
            recorder_.Action("Move", engine::InputPhase::Started, move_);
            recorder_.Action("Move", engine::InputPhase::Performed, move_);
        }
    }
    void EndFrame() {
        if (recording_) recorder_.NextFrame();
    }

    // Takes this frame's window events before the input module polls.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        if (shakeLeft_ > 0) {
            --shakeLeft_;
            Accel(shakeLeft_ == 0 ? Tilt()
                                  : engine::Vec3{(shakeLeft_ % 2) ? shakeStrength : -shakeStrength, -1, 0});
        }
    }

private:
    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) return;
                const SDL_Scancode sc = e.key.keysym.scancode;
                if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
                const bool down = e.type == SDL_KEYDOWN;
                keys_[sc] = down;
                if (sc == SDL_SCANCODE_KP_4 || sc == SDL_SCANCODE_KP_6) Accel(Tilt());
                if (sc == SDL_SCANCODE_KP_5 && down) shakeLeft_ = shakeFrames;
                Actions();
                return;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
                Mouse(Point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), true);
                return;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                Mouse(Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), mouseDown_);
                return;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
                const auto& screen = engine::GetScreen(runtime_);
                const engine::Vec2 pos = Point(e.tfinger.x * static_cast<float>(screen.windowWidth()),
                                               e.tfinger.y * static_cast<float>(screen.windowHeight()));
                const int finger = 1 + static_cast<int>(e.tfinger.fingerId % 62);
                const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                                 : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                          : engine::TouchPhase::Moved;
                if (recording_)
                    recorder_.Touch(finger, pos, phase);
                else
                    input_.InjectTouch(finger, pos, phase);
                return;
            }
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_SENSORUPDATE:
                return;  // not recorded: a recording is played with keyboard, mouse and touch
            default:
                input_.InjectEvent(e);
        }
    }

    engine::Vec2 Point(float x, float y) const { return engine::GetScreen(runtime_).WindowToScreen({x, y}); }

    engine::Vec3 Tilt() const {
        const bool left = keys_[SDL_SCANCODE_KP_4], right = keys_[SDL_SCANCODE_KP_6];
        return {left == right ? 0.0f : (left ? -keypadTilt : keypadTilt), -1, 0};
    }

    // The same bindings as the input module's keyboard.
    void Actions() {
        auto key = [&](SDL_Scancode a, SDL_Scancode b) { return keys_[a] || keys_[b]; };
        auto axis = [](bool neg, bool pos) { return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f); };
        const engine::Vec2 move{
            axis(key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A), key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)),
            axis(key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S), key(SDL_SCANCODE_UP, SDL_SCANCODE_W))};
        const bool jump = keys_[SDL_SCANCODE_SPACE] || keys_[SDL_SCANCODE_W] || keys_[SDL_SCANCODE_UP];
        const bool interact =
            keys_[SDL_SCANCODE_E] || keys_[SDL_SCANCODE_RETURN] || keys_[SDL_SCANCODE_KP_ENTER];
        if (!(move == move_)) {
            const engine::InputPhase phase = move.SqrLength() == 0    ? engine::InputPhase::Canceled
                                             : move_.SqrLength() == 0 ? engine::InputPhase::Started
                                                                      : engine::InputPhase::Performed;
            move_ = move;
            Action("Move", phase, move);
        }
        if (jump != jump_) {
            jump_ = jump;
            Action("Jump", jump ? engine::InputPhase::Started : engine::InputPhase::Canceled,
                   {jump ? 1.0f : 0, 0});
        }
        if (interact != interact_) {
            interact_ = interact;
            Action("Interact", interact ? engine::InputPhase::Started : engine::InputPhase::Canceled,
                   {interact ? 1.0f : 0, 0});
        }
    }

    void Action(const char* name, engine::InputPhase phase, engine::Vec2 value) {
        if (recording_)
            recorder_.Action(name, phase, value);
        else
            input_.InjectAction(name, phase, value);
    }
    void Mouse(engine::Vec2 pos, bool down) {
        if (recording_)
            recorder_.Mouse(pos, down);
        else
            input_.InjectMouse(pos, down);
    }
    void Accel(engine::Vec3 g) {
        if (recording_)
            recorder_.Accel(g);
        else
            input_.InjectAcceleration(g);
    }

    engine::Runtime& runtime_;
    engine::InputModule& input_;
    engine::Replay replay_;
    engine::ReplayRecorder recorder_;
    bool recording_ = false;
    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    engine::Vec2 move_{};
    bool jump_ = false, interact_ = false, mouseDown_ = false;
    int shakeLeft_ = 0;
};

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
    if (char* base = SDL_GetBasePath()) {
        const fs::path exe(base);
        SDL_free(base);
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
            fs::temp_directory_path(ec) / ("fakeout-replay-" + std::to_string(SDL_GetPerformanceCounter()));
        fs::create_directories(dir, ec);
        scratchPrefs = config.prefsDir = dir.string();
    }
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

    auto* input = runtime->GetModule<engine::InputModule>();
    std::unique_ptr<DesktopRecorder> recorder;
    if (!options.record.empty() && input) recorder = std::make_unique<DesktopRecorder>(*runtime, *input);
    std::optional<engine::ReplayPlayer> player;
    const double fixedFrame = replay ? replay->frameTime : 1.0 / 60.0;
    const uint32_t seed = replay ? replay->seed : 1;
    bool levelAsked = false;
    int levelFrame = -1;  // frames since the replay's level became active

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    while (!runtime->QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has no predecessor: call it one 60 Hz frame.
        double elapsed = frame == 0 ? 1.0 / 60.0 : static_cast<double>(now - last) / frequency;
        if (fixedFrames) {
            // Paced to the wall clock, but every frame lasts exactly the same game time.
            if (elapsed < fixedFrame) SDL_Delay(static_cast<Uint32>((fixedFrame - elapsed) * 1000));
            now = SDL_GetPerformanceCounter();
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
        engine::GameObject* hero = runtime->FindWithTag("Player");
        const engine::Vec3 at = hero ? hero->transform().position() : engine::Vec3{};
        const char* end = runtime->FindWithTag("NextLevelPanel") ? "finished"
                          : runtime->FindWithTag("DeadPanel")    ? "died"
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

    int status = 0;
    if (!options.screenshot.empty()) {
        if (engine::SaveScreenshot(*runtime, options.screenshot))
            std::printf("fakeout: saved %s\n", options.screenshot.c_str());
        else
            status = 1;
    }
    runtime.reset();
    SDL_Quit();
    if (!scratchPrefs.empty()) {
        std::error_code ec;
        fs::remove_all(scratchPrefs, ec);
    }
    return status;
}
