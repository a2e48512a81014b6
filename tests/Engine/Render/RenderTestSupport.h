#pragma once
// Shared helpers of the rendering tests: a camera scene prefix, pixel lookups by world
// position and colour comparison.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Draw/Screen.h"
#include "Engine/Engine.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Renderers.h"
#include "Support/Harness.h"

namespace fakeout::test {

// The main camera at the origin: 10 world units tall, dark grey background.
inline std::string RenderCameraJson(float orthographicSize = 5) {
    return R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
               "components": [{"type": "Camera", "orthographicSize": )" +
           std::to_string(orthographicSize) + R"(, "backgroundColor": [0.1, 0.1, 0.1]}]})";
}

inline engine::RenderModule& Render(Harness& h) {
    auto* r = engine::GetRender(h.rt());
    EXPECT_NE(r, nullptr);
    return *r;
}

// The pixel of a captured frame that shows a world point.
inline engine::Color PixelAt(Harness& h, const engine::FrameImage& img, engine::Vec2 world) {
    auto* cam = engine::Camera::main(h.rt());
    EXPECT_NE(cam, nullptr);
    engine::Vec2 screen = cam->WorldToScreenPoint(world);
    engine::Vec2 window = engine::GetScreen(h.rt()).ScreenToWindow(screen);
    return img.At(static_cast<int>(window.x), static_cast<int>(window.y));
}

inline ::testing::AssertionResult ColorNear(engine::Color actual, engine::Color expected,
                                            float tolerance = 0.03f) {
    float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                        std::fabs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

constexpr engine::Color kBackground{0.1f, 0.1f, 0.1f, 1};

// A windowed runtime on SDL's dummy video driver (unless `keepVideoDriver` and one is set, for
// a look under a real display) with its own preferences folder, which goes with it.
class WindowedRuntimeTest : public ::testing::Test {
protected:
    void OpenWindow(const std::string& prefsName, bool keepVideoDriver) {
        setenv("SDL_VIDEODRIVER", "dummy", keepVideoDriver ? 0 : 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        prefsDir_ = MakeTempDir(prefsName);
        engine::RuntimeConfig config;
        config.gameDir = GameDir();
        config.prefsDir = prefsDir_;
        config.echoLog = std::getenv("FAKEOUT_TEST_LOG") != nullptr;
        config.seed = 1;  // the start page's decorations wander the same way in every run
        engine::EngineOptions options;
        options.headless = false;
        runtime_ = engine::CreateRuntime(config, options);
        ASSERT_NE(runtime_, nullptr) << SDL_GetError();
        render_ = engine::GetRender(*runtime_);
        ASSERT_NE(render_, nullptr);
    }
    void TearDown() override {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(prefsDir_, ec);
    }

    std::string prefsDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::RenderModule* render_ = nullptr;
};

// A game folder for image tests: the game's fonts and Sprites/halves.png, 100x50 pixels
// (one world unit by half a unit), its left half red and its right half blue.
inline std::string MakeRenderGameDir() {
    namespace fs = std::filesystem;
    fs::path dir = MakeTempDir("render-game");
    fs::create_directories(dir / "Data" / "Sprites");
    fs::create_directories(dir / "Scenes");
    fs::create_directory_symlink(fs::path(GameDir()) / "Data" / "Fonts", dir / "Data" / "Fonts");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 50, 50}, right{50, 0, 50, 50};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (dir / "Data" / "Sprites" / "halves.png").string().c_str());
    SDL_FreeSurface(s);
    return dir.string();
}

inline HarnessOptions RenderGame() {
    HarnessOptions o;
    o.gameDir = MakeRenderGameDir();
    return o;
}

}  // namespace fakeout::test
