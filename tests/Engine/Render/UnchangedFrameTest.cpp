// A window that would show the same frame again is left alone: nothing is drawn or shown
// until something on screen changes, input comes, the window is exposed, or the idle interval
// runs out. Runs on SDL's dummy video driver: a real window and renderer, nothing on screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Input/Input.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Effect/GlitchEffectUI.h"
#include "Game/Scripts/Effect/UIRandomSmoothMover.h"
#include "RenderTestSupport.h"

using namespace fakeout::test;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class UnchangedFrames : public WindowedRuntimeTest {
protected:
    void SetUp() override { OpenWindow("unchanged-frames", false); }

    // Frames shown and skipped over `frames` frames.
    struct Counts {
        uint64_t shown = 0, skipped = 0;
    };
    Counts Run(int frames) {
        const uint64_t shown = render_->framesShown(), skipped = render_->framesSkipped();
        runtime_->RunFrames(frames, kFrame);
        return {render_->framesShown() - shown, render_->framesSkipped() - skipped};
    }

    // Whether a frame is shown within `frames` frames. The start page's decorations rest for a
    // random while between moves, so any one second of it may hold still.
    bool ShownWithin(int frames) {
        for (int i = 0; i < frames; i += 10)
            if (Run(10).shown > 0) return true;
        return false;
    }

    // A camera, a sprite and a canvas with an image and a label.
    void LoadStill() {
        ASSERT_TRUE(runtime_->LoadSceneFromText("Still", SceneJson("[" + RenderCameraJson() + R"(,
            {"name": "Box", "components": [
                {"type": "SpriteRenderer", "sprite": "shape:circle", "size": [2, 2]}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}],
             "children": [
                {"name": "Panel", "components": [
                    {"type": "RectTransform", "sizeDelta": [300, 120]},
                    {"type": "Image", "color": [0.2, 0.4, 0.8, 1]}]},
                {"name": "Label", "components": [
                    {"type": "RectTransform", "sizeDelta": [400, 80]},
                    {"type": "Text", "text": "Still", "fontSize": 40}]}]}])")));
        runtime_->RunFrames(2, kFrame);
    }
};

// The start page's decorations wander and glitch; without them the page holds still.
TEST_F(UnchangedFrames, AStillStartPageIsShownOnceAndThenLeftOnScreenWhileTheGameRuns) {
    render_->idlePresentInterval = 1e9;  // only changes count here
    ASSERT_TRUE(runtime_->LoadScene("Boot"));
    for (int i = 0; i < 600 && runtime_->ActiveSceneName() != "StartPage"; ++i)
        runtime_->RunFrames(1, kFrame);
    ASSERT_EQ(runtime_->ActiveSceneName(), "StartPage");
    runtime_->RunFrames(60, kFrame);
    EXPECT_TRUE(ShownWithin(600)) << "the wandering decorations are drawn as they move";

    std::vector<engine::GameObject*> moving;
    for (auto* m : runtime_->FindObjectsOfType<fakeout::UIRandomSmoothMover>())
        moving.push_back(m->gameObject());
    for (auto* g : runtime_->FindObjectsOfType<fakeout::GlitchEffectUI>()) moving.push_back(g->gameObject());
    ASSERT_FALSE(moving.empty());
    for (auto* o : moving) o->SetActive(false);
    // Work the page still finishes (on a loaded machine, a late load) may be drawn; then it
    // holds still.
    for (int i = 0; i < 60 && Run(10).shown > 0; ++i) {
    }
    const double gameTime = runtime_->time().time;
    const uint64_t frameCount = runtime_->time().frameCount;
    const Counts idle = Run(120);
    EXPECT_EQ(idle.shown, 0u) << "an unchanged start page is not drawn again";
    EXPECT_EQ(idle.skipped, 120u);
    // The game went on as if every frame had been drawn.
    EXPECT_EQ(runtime_->time().frameCount, frameCount + 120);
    EXPECT_NEAR(runtime_->time().time, gameTime + 120 * kFrame, 1e-5);

    // A screenshot draws the current state whatever the skip.
    engine::FrameImage img = render_->Capture();
    EXPECT_EQ(img.width, 1280);
    EXPECT_GT(render_->lastFrame().uiTexts, 0);

    for (auto* o : moving) o->SetActive(true);
    EXPECT_TRUE(ShownWithin(600)) << "moving again, the page is drawn again";
}

TEST_F(UnchangedFrames, AChangeOnScreenOrInputShowsTheNextFrame) {
    render_->idlePresentInterval = 1e9;
    struct Case {
        const char* what;
        std::function<void(engine::Runtime&)> change;
    };
    const Case cases[] = {
        {"a tween moving the sprite",
         [](engine::Runtime& rt) { engine::Tween::MoveX(*rt.Find("Box"), 1, 0.5f); }},
        {"a new label text",
         [](engine::Runtime& rt) { rt.Find("Label")->GetComponent<engine::Text>()->text = "Moved"; }},
        {"an image colour",
         [](engine::Runtime& rt) {
             rt.Find("Panel")->GetComponent<engine::Image>()->color = engine::Color::White();
         }},
        {"a disabled sprite",
         [](engine::Runtime& rt) {
             rt.Find("Box")->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
         }},
        {"the camera moving",
         [](engine::Runtime& rt) {
             rt.Find("Camera")->transform().SetPosition({0.5f, 0, -10});
         }},
        {"the pointer moving",
         [](engine::Runtime& rt) {
             engine::Input(rt).InjectMouse({100, 100}, false);
         }},
        {"a touch",
         [](engine::Runtime& rt) {
             engine::Input(rt).InjectTouch(1, {200, 200}, engine::TouchPhase::Began);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadStill();
        const double gameTime = runtime_->time().time;
        ASSERT_EQ(Run(5).shown, 0u) << "the still scene is left on screen";
        EXPECT_NEAR(runtime_->time().time, gameTime + 5 * kFrame, 1e-5) << "game time runs on";
        c.change(*runtime_);
        EXPECT_EQ(Run(1).shown, 1u);
    }
}

TEST_F(UnchangedFrames, AFrameIsShownAfterTheIdleIntervalAnExposedWindowOrARequest) {
    LoadStill();
    // A little under 15 frames of 1/60 s, so that rounding in the clocks cannot add a 16th.
    render_->idlePresentInterval = 0.245;
    Run(30);
    // Every 15th frame is shown: 4 a second.
    const Counts second = Run(60);
    EXPECT_EQ(second.shown, 4u);
    EXPECT_EQ(second.skipped, 56u);

    render_->idlePresentInterval = 1e9;
    Run(2);
    render_->RequestDraw();
    EXPECT_EQ(Run(1).shown, 1u);
    EXPECT_EQ(Run(1).shown, 0u);

    // The window as the desktop reports it exposed; seen as SDL queues the event.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_EQ(Run(1).shown, 1u);
    EXPECT_EQ(Run(1).shown, 0u);
}

TEST_F(UnchangedFrames, TurnedOffEveryFrameIsShown) {
    LoadStill();
    render_->skipUnchangedFrames = false;
    const Counts counts = Run(10);
    EXPECT_EQ(counts.shown, 10u);
    EXPECT_EQ(counts.skipped, 0u);
}

}  // namespace
