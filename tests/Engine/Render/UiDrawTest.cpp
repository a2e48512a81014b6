/*
 * Draws canvases over a world scene and checks single pixels of the 1280x720 frame, together with
 * the hits that the same layout gives. The helpers nest images inside canvases as JSON text, with
 * sizes in canvas units, and Px turns those units into pixel distances from the frame's middle,
 * (640, 360). Pixel rows count downwards, while the screen points used for hits count upwards and
 * belong to a 1920x1080 screen, so the two kinds of coordinates must not be mixed.
 */
#include <gtest/gtest.h>

#include "Engine/UI/UI.h"
#include "RenderTestSupport.h"

using engine::Color;
using namespace fakeout::test;

namespace {

// An image element: centred at anchoredPosition, size in canvas units.
std::string UiImage(const std::string& name, const std::string& rect, const std::string& image,
                    const std::string& extra = "") {
    // The rect and image parts each follow a comma, so neither may be empty. The extra part holds
    // members of the object itself, such as its rotation, and is left out together with its comma
    // when empty.
    return R"({"name": ")" + name + "\"" + (extra.empty() ? "" : ", " + extra) +
           R"(, "components": [{"type": "RectTransform", )" + rect + R"(}, {"type": "Image", )" + image +
           "}]}";
}

// The canvas argument adds fields to the Canvas component, while extra adds whole components after
// it. This differs from UiImage, where extra belongs to the object.
std::string Canvas(const std::string& name, const std::string& children, const std::string& canvas = "",
                   const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas")" +
           (canvas.empty() ? "" : ", " + canvas) + "}" + (extra.empty() ? "" : ", " + extra) +
           R"(], "children": [)" + children + "]}";
}

// Canvas units of a 1920x1080 canvas to pixels of the 1280x720 frame.
int Px(float canvasUnits) {
    // The factor is 1280 / 1920. The fraction is dropped towards zero, so 140 units give 93 pixels
    // and 160 give 106, on either side of a 300 unit image's edge at 100.
    return static_cast<int>(canvasUnits * 2 / 3);
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(RenderUi, ImagesFillTheirRectanglesOverTheWorld) {
    Harness h;
    // The box is larger than the view and has a high sorting order, so it fills the frame with
    // white. The interface must cover it all the same, since world sorting does not reach across
    // to canvases.
    std::string world = R"({"name": "Box", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect",
                            "size": [30, 30], "sortingOrder": 100}]})";
    h.LoadText(SceneJson(
        "[" + RenderCameraJson() + ", " + world + ", " +
        Canvas("Canvas", UiImage("Plain", R"("sizeDelta": [300, 300])", R"("color": [1, 0, 0])") + ", " +
                             UiImage("Round", R"("anchoredPosition": [600, 0], "sizeDelta": [300, 300])",
                                     R"("sprite": "shape:circle", "color": [0, 0, 1])") +
                             ", " +
                             UiImage("Off", R"("anchoredPosition": [-600, 0], "sizeDelta": [300, 300])",
                                     R"("color": [0, 0, 1], "enabled": false)")) +
        "]"));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(img.At(640, 360), kRed));
    EXPECT_TRUE(ColorNear(img.At(640 + Px(140), 360 + Px(140)), kRed)) << "no sprite: a full rectangle";
    EXPECT_TRUE(ColorNear(img.At(640 + Px(160), 360), Color::White())) << "the world shows beside it";
    EXPECT_TRUE(ColorNear(img.At(640 + Px(600), 360), kBlue));
    // The circle has a radius of 150 units, and 140 across and 140 down is about 198 from its
    // centre. The same offset is filled in the plain image, which has no sprite.
    EXPECT_TRUE(ColorNear(img.At(640 + Px(740), 360 + Px(140)), Color::White()))
        << "the circle's corner is cut";
    EXPECT_TRUE(ColorNear(img.At(640 - Px(600), 360), Color::White())) << "a disabled image is not drawn";
    EXPECT_EQ(Render(h).lastFrame().uiImages, 2);
}

TEST(RenderUi, CanvasGroupsFadeTheirSubtree) {
    struct Case {
        float alpha;
        Color expected;
    };
    // At half alpha the result is midway between red and the background: 0.55 is half of 1 plus
    // 0.05, and the other channels keep just that 0.05, half of the background's value. The group
    // itself draws nothing, so the fade has to reach its child.
    const Case cases[] = {{1, kRed}, {0.5f, {0.55f, 0.05f, 0.05f, 1}}, {0, kBackground}};
    for (const auto& c : cases) {
        Harness h;
        std::string child = UiImage("Child", R"("sizeDelta": [200, 200])", R"("color": [1, 0, 0])");
        std::string group = R"({"name": "Group", "components": [{"type": "RectTransform"},
            {"type": "CanvasGroup", "alpha": )" +
                            std::to_string(c.alpha) + R"(}], "children": [)" + child + "]}";
        h.LoadText(SceneJson("[" + RenderCameraJson() + ", " + Canvas("Canvas", group) + "]"));
        engine::FrameImage img = Render(h).Capture();
        EXPECT_TRUE(ColorNear(img.At(640, 360), c.expected)) << c.alpha;
    }
}

TEST(RenderUi, CanvasesStackBySortingOrderAndElementsByHierarchy) {
    Harness h;
    h.LoadText(
        SceneJson("[" + RenderCameraJson() + ", " +
                  Canvas("Top", UiImage("Blue", R"("sizeDelta": [200, 200])", R"("color": [0, 0, 1])"),
                         R"("sortingOrder": 5)") +
                  ", " +
                  Canvas("Bottom",
                         UiImage("Red", R"("sizeDelta": [400, 400])", R"("color": [1, 0, 0])") + ", " +
                             UiImage("Green", R"("anchoredPosition": [150, 0], "sizeDelta": [100, 100])",
                                     R"("color": [0, 1, 0])"),
                         R"("sortingOrder": 1)") +
                  "]"));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(img.At(640, 360), kBlue)) << "the higher canvas on top";
    // Blue ends 100 units from the middle and green covers 100 to 200, so this point and the
    // mirrored one on the left compare only what is inside the lower canvas.
    EXPECT_TRUE(ColorNear(img.At(640 + Px(150), 360), {0, 1, 0, 1})) << "the later sibling over the earlier";
    EXPECT_TRUE(ColorNear(img.At(640 - Px(150), 360), kRed));
}

TEST(RenderUi, RotationAndCanvasScaleComeFromTheLayout) {
    Harness h;
    std::string bar =
        UiImage("Bar", R"("sizeDelta": [400, 40])", R"("color": [1, 0, 0])", R"("rotation": 90)");
    h.LoadText(SceneJson("[" + RenderCameraJson() + ", " +
                         Canvas("Half", bar, R"("referenceResolution": [960, 540])") + "]"));
    engine::FrameImage img = Render(h).Capture();
    // At 960x540 every canvas unit is two logical pixels: the upright bar is 800 pixels tall.
    EXPECT_TRUE(ColorNear(img.At(640, 360 - Px(380)), kRed));
    EXPECT_TRUE(ColorNear(img.At(640, 360 + Px(380)), kRed));
    // The bar is 40 units thick and so reaches 40 logical pixels sideways after scaling; lying
    // flat it would cover this point.
    EXPECT_TRUE(ColorNear(img.At(640 + Px(100), 360), kBackground));
    auto* rt = h.Get<engine::RectTransform>("Bar");
    ASSERT_NE(rt, nullptr);
    EXPECT_NEAR(rt->canvasRotationZ(), 90, 1e-3f);
}

// A mask cuts what it holds to its rectangle, in drawing and in hits; masks nest.
TEST(RenderUi, MasksClipTheirSubtreeInDrawingAndHits) {
    Harness h;
    std::string big = UiImage("Big", R"("sizeDelta": [600, 600])", R"("color": [1, 0, 0])");
    // The inner mask spans 100 to 200 units right of the middle and 300 up and down, while the
    // outer one ends at 200 across and 100 up and down. What shows of the deep image is where both
    // overlap: 100 to 200 across and 100 up and down.
    std::string inner =
        R"({"name": "Inner", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0],
        "sizeDelta": [100, 600]}, {"type": "RectMask"}], "children": [)" +
        UiImage("Deep", R"("sizeDelta": [600, 600])", R"("color": [0, 0, 1])") + "]}";
    std::string mask = R"({"name": "Mask", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
        {"type": "RectMask"}], "children": [)" +
                       big + ", " + inner + "]}";
    h.LoadText(SceneJson("[" + RenderCameraJson() + ", " + Canvas("Canvas", mask) + "]"));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(img.At(640, 360), kRed));
    EXPECT_TRUE(ColorNear(img.At(640 - Px(190), 360), kRed)) << "inside the mask";
    EXPECT_TRUE(ColorNear(img.At(640 - Px(210), 360), kBackground)) << "left of the mask";
    EXPECT_TRUE(ColorNear(img.At(640, 360 - Px(120)), kBackground)) << "above the mask";
    EXPECT_TRUE(ColorNear(img.At(640 + Px(150), 360), kBlue)) << "inside both masks";
    EXPECT_TRUE(ColorNear(img.At(640 + Px(150), 360 - Px(120)), kBackground))
        << "the inner mask reaches past the outer one, which still cuts";
    EXPECT_TRUE(ColorNear(img.At(640 + Px(230), 360), kBackground)) << "right of both";
    // Hits: the big image is pressed only inside the mask (screen pixels from the bottom left).
    EXPECT_EQ(engine::RaycastUI(h.rt(), {960, 540}), h.Find("Big"));
    // The point is 250 left of the middle. The big image reaches 300 and would be hit, but the
    // mask ends at 200.
    EXPECT_EQ(engine::RaycastUI(h.rt(), {960 - 250, 540}), nullptr) << "cut away: nothing to press";
    EXPECT_EQ(engine::RaycastUI(h.rt(), {960 + 150, 540}), h.Find("Deep"));
    // At 150 up the deep image and its own mask are both still there; only the outer mask, which
    // ends at 100, removes the hit.
    EXPECT_EQ(engine::RaycastUI(h.rt(), {960 + 150, 540 + 150}), nullptr);
}

}  // namespace
