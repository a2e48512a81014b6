/*
 * Checks how the main camera ties world positions to the screen and to captured pixels. One test
 * converts points directly at two window shapes, going through the letterboxed screen. The others
 * capture a frame and read pixels, first with a placed and coloured camera, then with no camera
 * tagged as main. Scenes are loaded before the camera is looked up or a frame is captured.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using engine::Camera;
using engine::Color;
using engine::Vec2;
using namespace fakeout::test;

namespace {

void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST(RenderCamera, ScreenAndWorldRoundTripAtTwoWindowSizes) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Camera", "tag": "MainCamera", "position": [3, -2, -10],
                              "components": [{"type": "Camera", "orthographicSize": 4}]}])"));
    Camera* cam = Camera::main(h.rt());
    ASSERT_NE(cam, nullptr);
    engine::Screen& screen = engine::GetScreen(h.rt());
    // The first window has a 16:9 shape and the second is square, so the conversions are also
    // checked when the screen does not fill the window.
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 800}}) {
        std::string what = std::to_string(w) + "x" + std::to_string(hgt);
        screen.SetWindowSize(w, hgt);
        Vec2 centre = screen.WindowToScreen({w * 0.5f, hgt * 0.5f});
        ExpectNear(cam->ScreenToWorldPoint(centre), {3, -2}, what + " window centre");
        // The letterboxed screen's top-left corner is the view's top-left corner.
        Vec2 topLeft = screen.ScreenToWindow({0, static_cast<float>(screen.height())});
        // An orthographic size of 4 is half the view's height, so the top edge is at -2 + 4 = 2
        // and the left edge is 4 times the aspect ratio to the left of x 3.
        ExpectNear(cam->ScreenToWorldPoint(screen.WindowToScreen(topLeft)), {3 - 4 * cam->aspect(), 2},
                   what + " top left");
        // The view spans y -6 to 2, so this point lies above it. The conversions must not clamp to
        // the visible area.
        Vec2 world{-1.25f, 7.5f};
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world,
                   what + " world round trip");
    }
}

TEST(RenderCamera, PositionSizeAndBackgroundSetThePicture) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Camera", "tag": "MainCamera", "position": [3, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 2.5, "backgroundColor": [0, 0.5, 0]}]},
        {"name": "Box", "position": [3, 0], "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"}]}])"));
    engine::FrameImage img = Render(h).Capture();
    // 720 pixels show 5 units: the one-unit box is 144 pixels wide around the middle.
    EXPECT_TRUE(ColorNear(img.At(640, 360), Color::White()));
    // The box's edge is 72 pixels from the middle, so 68 is just inside and 76 just outside.
    EXPECT_TRUE(ColorNear(img.At(640 + 68, 360), Color::White()));
    EXPECT_TRUE(ColorNear(img.At(640 + 76, 360), {0, 0.5f, 0, 1}));
    EXPECT_TRUE(ColorNear(img.At(640, 360 - 76), {0, 0.5f, 0, 1}));
}

TEST(RenderCamera, WithoutAMainCameraTheWorldIsNotDrawnAndThatIsSaidOnce) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Camera", "tag": "Untagged", "components": [{"type": "Camera"}]},
        {"name": "Box", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect", "size": [50, 50]}]}])"));
    EXPECT_EQ(Camera::main(h.rt()), nullptr);
    engine::FrameImage img = Render(h).Capture();
    // The second capture is there for the warning count below, which must stay at one over both
    // frames.
    Render(h).Capture();
    // The box is 50 units wide and high and would cover the middle of the view if it were drawn.
    EXPECT_TRUE(ColorNear(img.At(640, 360), Color::Black()));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.log().Contains("MainCamera", engine::LogLevel::Warning));
}

}  // namespace
