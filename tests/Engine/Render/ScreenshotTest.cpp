/*
 * Checks that whole frames can be saved and captured without a visible window. A large scene that
 * mixes sprites, lights, world text and interface elements is saved as a PNG, read back from disk
 * and compared with the renderer's own counts. A smaller scene checks the black bars around the
 * logical screen in a square window, and the last test checks how a failed save is reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"

using engine::Color;
using namespace fakeout::test;

namespace {

// A dim room with the four shapes, flips, tiles, a light that follows the character, a world
// label and UI text in English, Chinese and Arabic.
const char* const kShowcase = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.55, 0.62, 0.75]}]},
  {"name": "Room", "components": [{"type": "Light2D", "lightType": "Global", "intensity": 0.3}]},
  {"name": "Wall", "position": [0, 0.5, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:rounded", "drawMode": "Tiled", "size": [18, 8],
                   "color": [0.42, 0.45, 0.55], "sortingOrder": -10}]},
  {"name": "Floor", "position": [0, -4],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:rect", "size": [18, 2], "color": [0.35, 0.25, 0.2]}]},
  {"name": "Rect", "position": [-6, 0.5],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:rect", "size": [1.6, 1.6], "color": [0.9, 0.2, 0.2]}]},
  {"name": "Rounded", "position": [-3.5, 0.5],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:rounded", "size": [2, 1.4], "color": [0.2, 0.8, 0.3]}]},
  {"name": "Circle", "position": [-1, 0.5],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:circle", "size": [1.6, 1.6], "color": [0.2, 0.5, 1]}]},
  {"name": "Triangle", "position": [1.5, 0.5],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:triangle", "size": [1.6, 1.6], "color": [1, 0.85, 0.1]}]},
  {"name": "Upside down", "position": [3.8, 0.5],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:triangle", "flipY": true, "size": [1.6, 1.6],
                   "color": [1, 0.5, 0.1]}]},
  {"name": "Turned", "position": [6.2, 0.5], "rotation": 30,
   "components": [{"type": "SpriteRenderer", "sprite": "shape:rounded", "size": [1.6, 1], "color": [0.8, 0.3, 0.9]}]},
  {"name": "Coins", "position": [2, -2.2],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:circle", "drawMode": "Tiled", "size": [5, 1],
                   "color": [1, 0.8, 0.2]}]},
  {"name": "Spikes", "position": [6.5, -2.7],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:triangle", "drawMode": "Tiled", "size": [3, 0.6],
                   "color": [0.85, 0.85, 0.9]}]},
  {"name": "Player", "position": [-5, -2.4],
   "components": [{"type": "SpriteRenderer", "sprite": "shape:rounded", "size": [0.8, 1.2], "color": [1, 1, 1],
                   "sortingOrder": 5}],
   "children": [{"name": "Lamp", "components": [{"type": "Light2D", "color": [1, 0.9, 0.7], "intensity": 1.2,
                                                 "radius": 4.5}]}]},
  {"name": "Blue lamp", "position": [6, 2.5],
   "components": [{"type": "Light2D", "color": [0.4, 0.6, 1], "intensity": 1, "radius": 3}]},
  {"name": "Label", "position": [0, 3.6],
   "components": [{"type": "TextMesh", "text": "Level 001  \u2605 \u221e", "fontSize": 7, "color": [1, 1, 0.8]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel",
     "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                     "anchoredPosition": [30, -30], "sizeDelta": [560, 260]},
                    {"type": "CanvasGroup", "alpha": 0.9},
                    {"type": "Image", "sprite": "shape:rounded", "color": [0, 0, 0, 0.55]}],
     "children": [
      {"name": "English", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -20], "sizeDelta": [-40, 70]},
        {"type": "Text", "text": "Hello, world \u2605 \u221e", "fontSize": 48, "bold": true, "alignment": "Left"}]},
      {"name": "Chinese", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -95], "sizeDelta": [-40, 70]},
        {"type": "Text", "text": "\u4e2d\u6587 \u65e5\u672c\u8a9e", "fontSize": 48, "alignment": "Left",
         "color": [0.6, 1, 0.6]}]},
      {"name": "Arabic", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -170], "sizeDelta": [-40, 70]},
        {"type": "Text", "text": "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "fontSize": 48, "alignment": "Right",
         "color": [1, 0.8, 0.5]}]}]},
    {"name": "Button",
     "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                     "anchoredPosition": [-40, 40], "sizeDelta": [300, 110]},
                    {"type": "Image", "sprite": "shape:rounded", "color": [0.95, 0.55, 0.15]}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play", "fontSize": 56, "bold": true}]}]}]}
]})";

// Runs the scene, saves it, then checks the file and the statistics of the last drawn frame. The
// pixels are not compared with a reference picture, so changes in looks have to be judged by eye
// from the saved file.
TEST(RenderScreenshot, ShowcaseSceneIsSavedHeadlessAsAPng) {
    Harness h;
    // The text already has its outer object with the "objects" list, so it is passed on without
    // the SceneJson wrapper.
    h.LoadText(kShowcase);
    h.Frames(2);
    const char* env = std::getenv("FAKEOUT_RENDER_SCREENSHOT");
    // A non-empty environment variable chooses where the picture goes. An unset or empty one falls
    // back to a new temporary folder. The pointer is tested before it is read, because getenv
    // returns null for an unset variable.
    std::string path = env && *env ? env : MakeTempDir("render-shot") + "/showcase.png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), path)) << path;
    // Printing the path lets someone open the picture after the run, which matters most when the
    // folder is a temporary one.
    std::printf("showcase screenshot: %s\n", path.c_str());

    // Loading the file again proves that a readable image reached the disk, beyond the success
    // that SaveScreenshot reported.
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // These are non-fatal checks, so a wrong size still reaches the call that frees the surface.
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    SDL_FreeSurface(png);

    // The counts match the scene's contents, so adding or removing an object in the scene text
    // means changing them too.
    const auto& stats = Render(h).lastFrame();
    EXPECT_TRUE(stats.darkness);
    // The global light counts along with the two point lights: Room, the Lamp under Player, and
    // Blue lamp.
    EXPECT_EQ(stats.lights, 3);
    // World text is counted apart from interface text. This one is the level label.
    EXPECT_EQ(stats.texts, 1);
    // The English, Chinese and Arabic lines and the button's own label.
    EXPECT_EQ(stats.uiTexts, 4);
    // The panel and the button. Sprites in the world are not part of this count.
    EXPECT_EQ(stats.uiImages, 2);
    // Every sprite, font and component in the scene has to load without an error being logged.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(RenderScreenshot, TheLogicalScreenIsLetterboxedIntoTheWindow) {
    Harness h;
    h.LoadText(SceneJson("[" + RenderCameraJson() + "]"));
    // A square window is much taller than the 16:9 logical screen, so the bars must appear at the
    // top and bottom.
    engine::GetScreen(h.rt()).SetWindowSize(800, 800);
    engine::FrameImage img = Render(h).Capture();
    // Asserted before any pixel is read, as the positions below make sense only at this size.
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 800);
    // 1920x1080 at 800/1920: 450 pixels tall, bars of 175 above and below.
    EXPECT_TRUE(ColorNear(img.At(400, 10), Color::Black()));
    // The picture starts at row 175, so rows 170 and 180 fall five pixels either side of its top
    // edge. Its bottom edge is at 175 + 450 = 625, which rows 620 and 630 straddle in the same
    // way. The background's 0.1 grey is further from black than the tolerance, so bar and picture
    // cannot be confused.
    EXPECT_TRUE(ColorNear(img.At(400, 170), Color::Black()));
    EXPECT_TRUE(ColorNear(img.At(400, 180), kBackground));
    EXPECT_TRUE(ColorNear(img.At(400, 620), kBackground));
    EXPECT_TRUE(ColorNear(img.At(400, 630), Color::Black()));
}

// A save that cannot be written must return false and log an error containing the path, so the
// caller can tell which file failed.
TEST(RenderScreenshot, AnUnwritablePathFailsWithAnError) {
    Harness h;
    h.LoadText(SceneJson("[" + RenderCameraJson() + "]"));
    // The parent folder does not exist, and saving is expected to fail instead of creating it.
    EXPECT_FALSE(engine::SaveScreenshot(h.rt(), "/nonexistent-folder/shot.png"));
    EXPECT_TRUE(h.log().Contains("/nonexistent-folder/shot.png", engine::LogLevel::Error));
}

}  // namespace
