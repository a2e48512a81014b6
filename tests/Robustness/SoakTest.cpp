// Seeded soak: random play (move, jump, interact, touches, tilt, shake) over every level of
// the list the first scene holds, their twin scenes and the sample scene, on the real engine.
// A run must log no error line (and, in the sanitizer build, trip no sanitizer), and the same
// seed must end in the same state.
//
// FAKEOUT_SOAK_FRAMES sets the frames per run (default 3000), FAKEOUT_SOAK_SEEDS the number
// of seeds per scene (default 1) and FAKEOUT_SOAK_SEED the first seed (default 1).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/App/App.h"
#include "Engine/Core/Json.h"
#include "Engine/Draw/Screen.h"
#include "Engine/Input/Input.h"
#include "Support/Harness.h"

using fakeout::test::Harness;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool SceneFileExists(const std::string& name) {
    return std::filesystem::exists(fakeout::test::GameDir() + "/Scenes/" + name + ".json");
}

// The level list of the first scene's Levels component, each level's twins that exist, and
// the sample scene; read from the file so that a new level is soaked without a change here.
std::vector<std::string> SoakScenes() {
    std::vector<std::string> out;
    engine::JsonResult boot = engine::ParseJson(ReadFile(fakeout::test::GameDir() + "/Scenes/Boot.json"));
    if (!boot.value || !boot.value->contains("objects")) return out;
    for (const auto& object : (*boot.value)["objects"]) {
        if (!object.contains("components")) continue;
        for (const auto& c : object["components"]) {
            if (c.value("type", "") != "Levels" || !c.contains("scenes")) continue;
            for (const auto& s : c["scenes"]) {
                const std::string level = s.get<std::string>();
                out.push_back(level);
                for (const char* twin : {"Back", "Plus"})
                    if (SceneFileExists(level + twin)) out.push_back(level + twin);
            }
        }
    }
    out.push_back("SampleScene");
    return out;
}

// Random input that holds its state across frames, like a restless player.
class RandomPlayer {
public:
    RandomPlayer(engine::Runtime& rt, uint32_t seed) : rt_(rt), rng_(seed) {}

    void Step() {
        engine::InputState& in = engine::Input(rt_);
        if (Chance(0.06)) {
            const float axis = static_cast<float>(Pick(3)) - 1.0f;
            if (axis != move_) {
                in.InjectAction("Move",
                                axis == 0 ? engine::InputPhase::Canceled : engine::InputPhase::Performed,
                                {axis, 0});
                move_ = axis;
            }
        }
        Button(in, "Jump", jump_, 0.05);
        Button(in, "Interact", interact_, 0.02);
        for (int finger = 0; finger < 2; ++finger) Finger(in, finger);
        if (shake_ > 0) {
            in.InjectAcceleration({(shake_ % 2 ? 2.5f : -2.5f), -1, 0});
            if (--shake_ == 0) in.InjectAcceleration({tilt_, -1, 0});
        } else if (Chance(0.005)) {
            shake_ = 6;
        } else if (Chance(0.02)) {
            tilt_ = Uniform(-0.7f, 0.7f);
            in.InjectAcceleration({tilt_, -1, 0});
        }
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    void Button(engine::InputState& in, const char* action, bool& held, double p) {
        if (!Chance(held ? 0.2 : p)) return;
        held = !held;
        in.InjectAction(action, held ? engine::InputPhase::Started : engine::InputPhase::Canceled,
                        {held ? 1.0f : 0.0f, 0});
    }

    void Finger(engine::InputState& in, int id) {
        bool& down = fingerDown_[id];
        engine::Vec2& at = fingerAt_[id];
        const float w = static_cast<float>(engine::Screen::kLogicalWidth);
        const float h = static_cast<float>(engine::Screen::kLogicalHeight);
        if (!down) {
            if (!Chance(0.02)) return;
            down = true;
            at = {Uniform(0, w), Uniform(0, h)};
            in.InjectTouch(id, at, engine::TouchPhase::Began);
        } else if (Chance(0.1)) {
            down = false;
            in.InjectTouch(id, at, engine::TouchPhase::Ended);
        } else if (Chance(0.3)) {
            at = {std::clamp(at.x + Uniform(-80, 80), 0.0f, w), std::clamp(at.y + Uniform(-80, 80), 0.0f, h)};
            in.InjectTouch(id, at, engine::TouchPhase::Moved);
        }
    }

    engine::Runtime& rt_;
    std::mt19937 rng_;
    float move_ = 0;
    bool jump_ = false;
    bool interact_ = false;
    bool fingerDown_[2] = {false, false};
    engine::Vec2 fingerAt_[2] = {};
    int shake_ = 0;
    float tilt_ = 0;
};

uint64_t Fnv(uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Where everything is and what every component holds, the scene that is on and what is saved.
uint64_t StateHash(Harness& h) {
    uint64_t hash = Fnv(1469598103934665603ull, h.rt().ActiveSceneName());
    for (engine::Scene* scene : {h.rt().ActiveScene(), &h.rt().PersistentScene()})
        for (const auto& root : scene->roots) hash = Fnv(hash, h.rt().DumpObject(*root).dump());
    return Fnv(hash, ReadFile(h.prefsDir() + "/prefs.json"));
}

struct RunResult {
    uint64_t hash = 0;
    std::string errors;
    std::string endScene;
};

RunResult RunSoak(const std::string& scene, uint32_t seed, int frames) {
    fakeout::test::HarnessOptions options;
    options.seed = seed;
    Harness h(options);
    // As a release build has it: without a store address the rating button logs an error by
    // design, and random touches find that button. Headless, the address is only recorded.
    engine::App(h.rt()).SetStoreUrlPrefix("https://");
    RunResult r;
    if (!h.Load("Boot")) {
        r.errors = "the first scene did not load\n";
        return r;
    }
    h.Seconds(0.3);
    if (!h.Load(scene)) {
        r.errors = "\"" + scene + "\" did not load\n";
        return r;
    }
    RandomPlayer player(h.rt(), seed * 2654435761u + static_cast<uint32_t>(Fnv(0, scene)));
    for (int i = 0; i < frames; ++i) {
        player.Step();
        h.Frames(1);
    }
    for (const auto& e : h.log().Entries())
        if (e.level == engine::LogLevel::Error) r.errors += e.text + "\n";
    r.endScene = h.rt().ActiveSceneName();
    r.hash = StateHash(h);
    if (std::getenv("FAKEOUT_SOAK_TRACE"))
        std::printf("%s seed %u: %d frames, ends in %s, hash %016llx, %d warnings\n", scene.c_str(), seed,
                    frames, r.endScene.c_str(), static_cast<unsigned long long>(r.hash),
                    h.log().Count(engine::LogLevel::Warning));
    return r;
}

class Soak : public ::testing::TestWithParam<std::string> {};

TEST_P(Soak, RandomPlayIsCleanAndRepeatable) {
    const int frames = EnvInt("FAKEOUT_SOAK_FRAMES", 3000);
    const int seeds = EnvInt("FAKEOUT_SOAK_SEEDS", 1);
    const int first = EnvInt("FAKEOUT_SOAK_SEED", 1);
    for (int seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE(GetParam() + " seed " + std::to_string(seed));
        const RunResult a = RunSoak(GetParam(), static_cast<uint32_t>(seed), frames);
        EXPECT_EQ(a.errors, "");
        const RunResult b = RunSoak(GetParam(), static_cast<uint32_t>(seed), frames);
        EXPECT_EQ(b.errors, "");
        EXPECT_EQ(a.endScene, b.endScene);
        EXPECT_EQ(a.hash, b.hash) << "the same seed ended in another state";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Soak, ::testing::ValuesIn(SoakScenes()),
                         [](const auto& info) { return info.param; });

// The list above must not silently shrink to nothing when the first scene changes shape.
TEST(SoakScenes, CoverTheLevelListTwinsAndTheSampleScene) {
    const std::vector<std::string> scenes = SoakScenes();
    for (const char* expected : {"L1", "L5Plus", "L6Back", "SampleScene"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), expected), scenes.end()) << expected;
}

}  // namespace
