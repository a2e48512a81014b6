/*
 * Creates runtimes that are not headless, once with a video driver that does not exist and once
 * with SDL's dummy driver. ScopedEnv picks the driver through the environment and has to be set
 * before CreateRuntime(), because SDL reads the variable when its video starts.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "Engine/Engine.h"
#include "RenderTestSupport.h"

using namespace fakeout::test;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before setenv(), which may invalidate the pointer from getenv(). An unset
        // variable leaves old_ without a value, so the destructor unsets it again and does not
        // turn it into an empty one.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back twice.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

engine::RuntimeConfig Config() {
    engine::RuntimeConfig config;
    config.gameDir = GameDir();
    config.echoLog = false;
    return config;
}

TEST(RenderWindow, WithoutADisplayNoRuntimeIsMadeAndSdlSaysWhy) {
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");
    engine::EngineOptions options;
    options.headless = false;
    auto runtime = engine::CreateRuntime(Config(), options);
    EXPECT_EQ(runtime, nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("video"), std::string::npos) << SDL_GetError();
}

// SDL's dummy video driver gives a real window and renderer with nothing on screen.
TEST(RenderWindow, AWindowedRuntimeDrawsEveryFrameAndTakesScreenshots) {
    // Both variables are declared before the runtime, so they are restored after it is gone.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    engine::EngineOptions options;
    options.headless = false;
    auto runtime = engine::CreateRuntime(Config(), options);
    ASSERT_NE(runtime, nullptr) << SDL_GetError();
    ASSERT_TRUE(runtime->LoadSceneFromText(
        "Windowed", SceneJson("[" + RenderCameraJson() + R"(, {"name": "Box", "components": [
            {"type": "SpriteRenderer", "sprite": "shape:circle", "size": [2, 2]}]}])")));
    runtime->RunFrames(3);
    engine::RenderModule* render = engine::GetRender(*runtime);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->lastFrame().sprites, 1) << "windowed, every frame is drawn";
    EXPECT_EQ(engine::GetScreen(*runtime).windowWidth(), 1280);
    EXPECT_EQ(engine::GetScreen(*runtime).windowHeight(), 720);
    engine::FrameImage img = render->Capture();
    ASSERT_EQ(img.width, 1280);
    EXPECT_TRUE(ColorNear(img.At(640, 360), engine::Color::White()));
    EXPECT_TRUE(ColorNear(img.At(20, 20), kBackground));
    std::string path = MakeTempDir("render-window") + "/window.png";
    EXPECT_TRUE(engine::SaveScreenshot(*runtime, path));
}

}  // namespace
