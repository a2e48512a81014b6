/*
 * Checks how 2D lights darken and colour the captured picture. The helpers assemble a scene from
 * JSON text: a camera, a white floor and whatever lights a test adds. Each test loads that scene,
 * captures a frame and reads pixels at world positions. Because the floor is white, a pixel on it
 * shows the light that falls there directly.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using engine::Color;
using engine::Vec2;
using namespace fakeout::test;

namespace {

// A white floor across the view, with the given extra objects.
std::string Room(const std::string& objects) {
    // The floor covers x -10 to 10 and y -2 to 2. That fills the width of the view, but the
    // background stays visible above and below.
    std::string floor =
        R"({"name": "Floor", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect", "size": [20, 4]}]})";
    // The separator is added only when there are extra objects, because a trailing comma would
    // break the JSON.
    return SceneJson("[" + RenderCameraJson() + ", " + floor + (objects.empty() ? "" : ", " + objects) + "]");
}

// The fields go into the Light2D component and the object text goes beside the name, for a
// position or an active flag. The fields must not be empty, since a comma is already written
// before them.
std::string Light(const std::string& name, const std::string& fields, const std::string& object = "") {
    return R"({"name": ")" + name + "\"" + (object.empty() ? "" : ", " + object) +
           R"(, "components": [{"type": "Light2D", )" + fields + "}]}";
}

float Brightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}

TEST(RenderLight, WithoutLightsTheWorldIsFullyBright) {
    Harness h;
    h.LoadText(Room(""));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-6, 0}), Color::White()));
    EXPECT_FALSE(Render(h).lastFrame().darkness);
}

TEST(RenderLight, APointLightCutsThroughTheDarkAndFadesToItsRadius) {
    Harness h;
    h.LoadText(Room(Light("Lamp", R"("radius": 3)", R"("position": [-4, 0])")));
    // With the lamp at x -4 and a radius of 3, the light ends at x -1. The probe at -2.5 is
    // halfway out, so only a middling brightness is asked for and not an exact falloff. The one at
    // -0.8 is 3.2 away and must be black.
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4, 0}), Color::White(), 0.05f));
    float half = Brightness(PixelAt(h, img, {-2.5f, 0}));
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-0.8f, 0}), Color::Black()));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {4, 0}), Color::Black())) << "the rest of the room is dark";
    // This point is above the floor, where the camera's grey of 0.1 would show without darkness.
    // The default tolerance of 0.03 tells that from black.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {4, 4}), Color::Black())) << "the background too";
    EXPECT_TRUE(Render(h).lastFrame().darkness);
}

struct LightCase {
    const char* what;
    std::string lights;
    Vec2 probe;
    Color expected;
};

TEST(RenderLight, GlobalLightColourIntensityAndSwitchedOffLights) {
    // Global lights add per channel: 0.25 white plus 0.25 red gives 0.5 red and 0.25 green and
    // blue. The last two rows differ on purpose. A disabled light on an active object still makes
    // the room dark, while a light on an inactive object leaves it fully bright, as if there were
    // none.
    const LightCase cases[] = {
        {"a global light sets the base brightness",
         Light("Room", R"("lightType": "Global", "intensity": 0.5)"),
         {4, 0},
         {0.5f, 0.5f, 0.5f, 1}},
        {"global lights add up",
         Light("A", R"("lightType": "Global", "intensity": 0.25)") + ", " +
             Light("B", R"("lightType": "Global", "intensity": 0.25, "color": [1, 0, 0])"),
         {4, 0},
         {0.5f, 0.25f, 0.25f, 1}},
        {"a light's colour tints what it lights",
         Light("Red", R"("color": [1, 0, 0], "radius": 2)"),
         {0, 0},
         {1, 0, 0, 1}},
        {"half intensity", Light("Dim", R"("intensity": 0.5, "radius": 2)"), {0, 0}, {0.5f, 0.5f, 0.5f, 1}},
        {"a switched-off light leaves the room dark",
         Light("Off", R"("radius": 2, "enabled": false)"),
         {0, 0},
         Color::Black()},
        {"lights on inactive objects do not count",
         Light("Gone", R"("radius": 2)", R"("active": false)"),
         {0, 0},
         Color::White()},
    };
    for (const auto& c : cases) {
        Harness h;
        h.LoadText(Room(c.lights));
        engine::FrameImage img = Render(h).Capture();
        EXPECT_TRUE(ColorNear(PixelAt(h, img, c.probe), c.expected, 0.04f)) << c.what;
    }
}

TEST(RenderLight, ALightOnTheCharacterFollowsIt) {
    Harness h;
    // The lamp is a child with no position of its own, so it sits at the hero. Its radius of 1.5
    // cannot reach the other probe 10 units away.
    h.LoadText(Room(R"({"name": "Hero", "position": [-5, 0], "children": [)" +
                    Light("Lamp", R"("radius": 1.5)") + "]}"));
    engine::FrameImage before = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, before, {-5, 0}), Color::White(), 0.05f));
    EXPECT_TRUE(ColorNear(PixelAt(h, before, {5, 0}), Color::Black()));
    h.Find("Hero")->transform().SetPosition(Vec2{5, 0});
    // One frame runs after the move, before the second capture.
    h.Frames(1);
    engine::FrameImage after = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, after, {-5, 0}), Color::Black()));
    EXPECT_TRUE(ColorNear(PixelAt(h, after, {5, 0}), Color::White(), 0.05f));
}

}  // namespace
