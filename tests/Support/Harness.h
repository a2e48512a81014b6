#pragma once
// Headless test harness: a real runtime on the real scene files, a private preference
// folder per test, a fixed frame time and a quiet log that tests read.

#include <memory>
#include <string>

#include "Engine/Core/Runtime.h"

namespace fakeout::test {

struct HarnessOptions {
    std::string gameDir;  // empty: the game's own Game/ folder
    bool keepPrefs = false;
    uint32_t seed = 1;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    engine::Runtime& rt() { return *runtime_; }
    engine::Log& log() { return runtime_->log(); }
    engine::Prefs& prefs() { return runtime_->prefs(); }

    // Loads inline scene JSON at once; fails the test when refused.
    void LoadText(const std::string& json, const std::string& name = "TestScene");
    // Loads a scene file by name and activates it within this frame.
    bool Load(const std::string& sceneName);
    void Frames(int n) { runtime_->RunFrames(n, frame_); }
    void Seconds(double s) { runtime_->RunFor(s, frame_); }
    void SetFrameTime(double s) { frame_ = s; }
    double frameTime() const { return frame_; }

    engine::GameObject* Find(const std::string& name) { return runtime_->Find(name); }
    engine::GameObject* Tagged(const std::string& tag) { return runtime_->FindWithTag(tag); }
    template <class T>
    T* Get(const std::string& objectName) {
        auto* o = Find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }
    const std::string& prefsDir() const { return prefsDir_; }
    // Throws away the runtime and starts a new one on the same preference folder.
    void Restart();

private:
    void Make();
    HarnessOptions options_;
    std::string prefsDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    double frame_ = 1.0 / 60.0;
};

// A scene with the given objects array body: Scene(R"([{"name": "A"}])").
std::string SceneJson(const std::string& objects);
std::string GameDir();
// The tests' own data folder (tests/Data).
std::string TestDataDir();
std::string MakeTempDir(const std::string& prefix);

}  // namespace fakeout::test
