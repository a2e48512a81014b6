/*
 * Checks where UI elements end up on a canvas and how a slider moves its fill. Scenes are built
 * from JSON text, loaded into a harness, and examined through RectTransform, Canvas and Slider.
 * Rectangles are in canvas units with the origin at the bottom left and y upwards, and the
 * canvas's scale factor turns those units into screen pixels. The slider tests set values, by call
 * or by direct write, and measure the fill's rectangle against them.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// One layout, given as pieces of JSON that the test pastes into a scene of canvas, panel and
// element. The child text follows a comma and so must not be empty, while parent and transform may
// be.
struct LayoutCase {
    const char* what;
    std::string reference;  // the canvas's reference resolution
    std::string parent;     // RectTransform fields of the parent panel
    std::string child;      // RectTransform fields of the element
    std::string transform;  // transform members of the element
    // Bottom left corner, then width and height, in canvas units. A centred 200 x 100 on 1920 x
    // 1080 starts at 960 - 100 = 860 and 540 - 50 = 490.
    engine::RectTransform::Rect expected;
};

// Anchors pick the place in the parent, the pivot says which point of the element sits there, and
// anchoredPosition shifts it. In the top right case x is 1920 - 20 - 300 = 1600 and y is 1080 - 10
// - 80 = 990. Between stretched anchors sizeDelta is added to the parent's size: 1920 - 100 =
// 1820, leaving 50 on either side.
TEST(UILayout, CanvasRectFollowsAnchorsPivotSizeNestingAndScale) {
    const LayoutCase cases[] = {
        {"centred", "[1920, 1080]", "", R"("sizeDelta": [200, 100])", "", {860, 490, 200, 100}},
        {"pivot at the bottom left",
         "[1920, 1080]",
         "",
         R"("sizeDelta": [200, 100], "pivot": [0, 0])",
         "",
         {960, 540, 200, 100}},
        {"anchored to the top right corner",
         "[1920, 1080]",
         "",
         R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [300, 80], "anchoredPosition": [-20, -10])",
         "",
         {1600, 990, 300, 80}},
        {"stretched with a margin",
         "[1920, 1080]",
         "",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -40])",
         "",
         {50, 20, 1820, 1040}},
        {"inside an offset panel",
         "[1920, 1080]",
         R"("sizeDelta": [400, 400], "anchoredPosition": [100, 0])",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [50, 50])",
         "",
         {860, 340, 50, 50}},
        {"scaled about its pivot",
         "[1920, 1080]",
         "",
         R"("sizeDelta": [100, 100])",
         R"("scale": 2)",
         {860, 440, 200, 200}},
        {"on a canvas of a smaller reference",
         "[1280, 720]",
         "",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100], "anchoredPosition": [10, 10])",
         "",
         {10, 10, 100, 100}},
    };
    for (const auto& c : cases) {
        Harness h;
        // A case without a panel gets one stretched over the whole canvas, so the element's
        // anchors refer to the canvas itself.
        std::string parent =
            c.parent.empty() ? R"("sizeDelta": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1])" : c.parent;
        // The scale belongs to the object, beside its components, so it is pasted ahead of them,
        // with a comma only when there is text; this keeps the JSON valid.
        h.LoadText(
            SceneJson(R"([{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": )" +
                      c.reference + R"(}, {"type": "RectTransform"}], "children": [
            {"name": "Panel", "components": [{"type": "RectTransform", )" +
                      parent + R"(}], "children": [
                {"name": "Element", )" +
                      (c.transform.empty() ? "" : c.transform + ",") +
                      R"( "components": [{"type": "RectTransform", )" + c.child + "}]}]}]}]"));
        auto* rt = h.Get<engine::RectTransform>("Element");
        ASSERT_NE(rt, nullptr) << c.what;
        auto r = rt->CanvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.what;
        EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.what;
    }
}

TEST(UILayout, ACanvasMatchesTheScreenHeightAndHitsFollowRotation) {
    Harness h;
    h.LoadText(SceneJson(
        R"([{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]},
        {"type": "RectTransform"}], "children": [
        {"name": "Bar", "rotation": 90, "components": [{"type": "RectTransform", "sizeDelta": [400, 20]}, {"type": "Image"}]}]}])"));
    auto* canvas = h.Find("Canvas")->GetComponent<engine::Canvas>();
    // The screen is 1920 x 1080. Matching the heights gives 0.5625 pixels per unit, so the canvas
    // is 1920 units high and about 3413 wide, not the 1080 of the reference.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1080.0f / 1920.0f);
    EXPECT_NEAR(canvas->size().x, 1920.0f / canvas->scaleFactor(), 1e-2);
    EXPECT_NEAR(h.Find("Canvas")->GetComponent<engine::RectTransform>()->rectSize().y, 1920, 1e-2);
    auto* bar = h.Get<engine::RectTransform>("Bar");
    EXPECT_NEAR(bar->canvasRotationZ(), 90, 1e-3);
    // Turned upright: a point 100 canvas units above the centre is on it, one 100 to the side is not.
    float k = canvas->scaleFactor();
    // Hit points are in pixels, so 100 units become 56.25. Once turned, the 400 x 20 bar reaches
    // 200 units up and down but only 10 to either side.
    EXPECT_TRUE(bar->ContainsScreenPoint(engine::Vec2{960, 540 + 100 * k}));
    EXPECT_FALSE(bar->ContainsScreenPoint(engine::Vec2{960 + 100 * k, 540}));
}

TEST(UILayout, ASliderKeepsItsValueInRangeAndItsFillFollows) {
    Harness h;
    h.LoadText(SceneJson(
        R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Slider", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
            {"type": "Slider", "minValue": 10, "maxValue": 20, "value": 15, "fillRect": "#fill"}],
         "children": [{"name": "Fill", "id": "fill", "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}]}])"));
    h.Frames(1);
    auto* slider = h.Get<engine::Slider>("Slider");
    auto* fill = h.Get<engine::RectTransform>("Fill");
    EXPECT_NEAR(fill->CanvasRect().w, 200, 1e-3);
    // The fill takes (value - 10) / 10 of 400, so 12.5 gives 100. 25 and -3 lie outside the range
    // and count as 20 and 10, which makes the fill full or empty.
    const std::pair<float, float> cases[] = {{12.5f, 100}, {25, 400}, {-3, 0}, {20, 400}};
    for (auto [v, width] : cases) {
        // The fill follows the call at once: no frame runs before the check.
        slider->SetValue(v);
        EXPECT_NEAR(fill->CanvasRect().w, width, 1e-3) << v;
    }
    EXPECT_FLOAT_EQ(slider->value, 20);
    slider->value = 11;  // written directly, as a loading bar does
    // The write does not go through SetValue, so a frame runs before the fill is checked: (11 -
    // 10) / 10 of 400 is 40.
    h.Frames(1);
    EXPECT_NEAR(fill->CanvasRect().w, 40, 1e-3);
}

// The loading bar's layout: a fill anchored at the left with the bar's full width as its size.
// Whatever width and offset the scene gives the fill, it spans value x the bar, inside the bar.
TEST(UILayout, ASliderFillStaysInsideItsSliderForEveryValue) {
    struct Layout {
        const char* fill;
    };
    // A fill of fixed size, one stretched flush over the bar, and one stretched with an offset and
    // a smaller size. Left to its own fields the last would start 10 + 35 = 45 units inside the
    // bar, so the slider has to override them.
    const Layout layouts[] = {
        {R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [900, 44])"},
        {R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])"},
        {R"("anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [35, 0], "sizeDelta": [-20, 0])"},
    };
    for (const Layout& layout : layouts) {
        // A new scene for each layout, so nothing the slider wrote into one fill carries over to
        // the next.
        Harness h;
        h.LoadText(SceneJson(
            R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "anchoredPosition": [0, -80],
                "sizeDelta": [900, 44]}, {"type": "Slider", "fillRect": "#fill"}],
             "children": [{"name": "Fill", "id": "fill", "components": [{"type": "RectTransform", )" +
            std::string(layout.fill) + "}]}]}]}]"));
        h.Frames(1);
        auto* slider = h.Get<engine::Slider>("Bar");
        auto* bar = h.Get<engine::RectTransform>("Bar");
        auto* fill = h.Get<engine::RectTransform>("Fill");
        for (float v : {0.0f, 0.5f, 1.0f}) {
            slider->value = v;
            h.Frames(1);
            // Both rectangles are read after the frame that applied the value. The scene sets no
            // range and the checks take it as 0 to 1: at 0.5 the 900 wide bar has a fill 450 wide
            // from the same left edge, at 0 an empty one.
            engine::RectTransform::Rect b = bar->CanvasRect(), f = fill->CanvasRect();
            EXPECT_NEAR(f.x, b.x, 1e-3) << layout.fill << " at " << v;
            EXPECT_NEAR(f.w, b.w * v, 1e-3) << layout.fill << " at " << v;
            EXPECT_LE(f.x + f.w, b.x + b.w + 1e-3) << layout.fill << " at " << v;
        }
    }
}

}  // namespace
