/*
 * Gives a test its own runtime on its own temporary preference folder. The folder is made before
 * the runtime, since Make hands its path over in the config, and the destructor drops the runtime
 * before it deletes the folder. Restart goes through Make again with the same options and folder,
 * so only what was saved there carries over.
 */
#include "Harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "EngineFactory.h"

namespace fakeout::test {

namespace fs = std::filesystem;

std::string GameDir() {
    return FAKEOUT_SOURCE_GAME_DIR;
}

std::string TestDataDir() {
    return FAKEOUT_TEST_DATA_DIR;
}

// The process id keeps test processes that run side by side apart, the counter keeps calls within
// one process apart, and a leftover folder of the same name is emptied first.
std::string MakeTempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("fakeout-" + prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    prefsDir_ = MakeTempDir("prefs");
    Make();
}

Harness::~Harness() {
    runtime_.reset();
    if (!options_.keepPrefs) {
        std::error_code ec;
        fs::remove_all(prefsDir_, ec);
    }
}

void Harness::Make() {
    engine::RuntimeConfig cfg;
    cfg.gameDir = options_.gameDir.empty() ? GameDir() : options_.gameDir;
    cfg.prefsDir = prefsDir_;
    cfg.seed = options_.seed;
    cfg.echoLog = std::getenv("FAKEOUT_TEST_LOG") != nullptr;
    runtime_ = MakeHeadlessRuntime(cfg);
}

void Harness::Restart() {
    runtime_.reset();
    Make();
}

void Harness::LoadText(const std::string& json, const std::string& name) {
    bool ok = runtime_->LoadSceneFromText(name, json);
    if (!ok) {
        std::string errors;
        for (auto& e : runtime_->log().Entries()) errors += e.text + "\n";
        ADD_FAILURE() << "scene refused:\n" << errors;
    }
}

bool Harness::Load(const std::string& sceneName) {
    if (!runtime_->LoadScene(sceneName)) return false;
    // The scene becomes active in this frame, so the name can only be compared after it.
    Frames(1);
    return runtime_->ActiveSceneName() == sceneName;
}

std::string SceneJson(const std::string& objects) {
    return "{\"objects\": " + objects + "}";
}

}  // namespace fakeout::test
