// Drawing platforms with a finger: one platform per frame along the stroke, spaced more than 0.2
// apart, up to the limit, with the share left on the label.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Interact/DrawPlatformPath.h"

using fakeout::DrawPlatformPath;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A camera at the origin 10 units tall, the drawer, its label, and a button at the screen's
// bottom-left corner.
std::string DrawingScene(int maxPlatforms, bool withTemplate = true) {
    // Without a template the key is left out altogether, which is how the drawer's
    // missing-template case is produced. The label is wired by its id, so the id and the drawer's
    // reference must change together.
    return Scene(
        {R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                      "components": [{"type": "Camera", "orthographicSize": 5}]})",
         std::string(R"({"name": "Drawer", "components": [{"type": "DrawPlatformPath", )") +
             (withTemplate ? R"("platformTemplate": "template:Templates/DrawnPlatform.json", )" : "") +
             R"("maxPlatforms": )" + std::to_string(maxPlatforms) + R"(, "drawLimitText": "#label"}]})",
         R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                      {"name": "Label", "id": "label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                      {"name": "Pad", "components": [
                         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                          "anchoredPosition": [150, 150], "sizeDelta": [200, 200]},
                         {"type": "Image"}, {"type": "Button"}]}]})"});
}

// Takes points in world units and turns them into the screen pixels that touches are given in, so
// the tests can compare platform positions with the stroke directly.
struct Stroke {
    Harness& h;
    engine::Vec2 Screen(engine::Vec2 world) const {
        return engine::Camera::main(h.rt())->WorldToScreenPoint(world);
    }
    // Runs exactly one frame per touch event, so the drawer sees every point of a stroke; two
    // events for one finger without a frame between them could hide the first.
    void Touch(engine::Vec2 world, engine::TouchPhase phase, int finger = 0) {
        engine::Input(h.rt()).InjectTouch(finger, Screen(world), phase);
        h.Frames(1);
    }
    // Nothing in the drawing scene carries the Ground tag at first, so every object found is a
    // drawn platform. A floor with that tag would break the counts.
    std::vector<engine::GameObject*> Platforms() const { return h.rt().FindGameObjectsWithTag("Ground"); }
    std::string Label() { return h.Get<engine::Text>("Label")->text; }
};

// With three platforms the label reads %100, %67, %33 and %0; later strokes add nothing.
TEST(DrawPlatformPath, PlatformsFollowTheStrokeUpToTheLimit) {
    Harness h;
    h.LoadText(DrawingScene(3));
    h.Frames(1);
    Stroke s{h};
    EXPECT_EQ(s.Label(), "%100");
    std::vector<std::string> labels;
    s.Touch({-3, 1}, engine::TouchPhase::Began);
    labels.push_back(s.Label());
    for (int i = 1; i <= 6; ++i) {
        // Steps of 0.5 are well over the spacing of 0.2, so only the limit can stop a platform
        // from appearing.
        s.Touch({-3 + 0.5f * i, 1}, engine::TouchPhase::Moved);
        labels.push_back(s.Label());
    }
    s.Touch({0.5f, 1}, engine::TouchPhase::Ended);
    // The first touch draws at once and leaves 2 of 3, %67. The next two moves give %33 and %0,
    // and the last four find the limit reached.
    EXPECT_EQ(labels, (std::vector<std::string>{"%67", "%33", "%0", "%0", "%0", "%0", "%0"}));
    // This stroke is far from the last platform, so the spacing rule cannot be what keeps it from
    // drawing.
    s.Touch({2, -2}, engine::TouchPhase::Began);
    s.Touch({3, -2}, engine::TouchPhase::Moved);
    s.Touch({3, -2}, engine::TouchPhase::Ended);
    const std::vector<engine::GameObject*> platforms = s.Platforms();
    ASSERT_EQ(platforms.size(), 3u);
    for (size_t i = 0; i < platforms.size(); ++i) {
        const engine::Vec3 p = platforms[i]->transform().position();
        // The three platforms lie at x -3, -2.5 and -2, in the order they were drawn.
        EXPECT_NEAR(p.x, -3 + 0.5f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(p.y, 1, 1e-3f);
        // The depth is 0 although the camera that converts the touch sits at -10.
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_FLOAT_EQ(platforms[i]->transform().rotationZ(), 0);
        EXPECT_EQ(platforms[i]->parent(), nullptr) << "at the top level of the scene";
    }
    EXPECT_EQ(h.Get<DrawPlatformPath>("Drawer")->DrawnCount(), 3);
}

struct LabelCase {
    int drawn;
    int maxPlatforms;
    const char* text;
};

// GoogleTest finds this function by its name and argument type and uses it to describe the case in
// failure messages.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.drawn << " of " << c.maxPlatforms;
}

class DrawLimitLabel : public ::testing::TestWithParam<LabelCase> {};

// The share left, rounded to a whole number with halves away from zero.
TEST_P(DrawLimitLabel, ShowsTheShareLeft) {
    const LabelCase& c = GetParam();
    EXPECT_EQ(DrawPlatformPath::LimitText(c.drawn, c.maxPlatforms), c.text);
}

// With 7 of 8 drawn the share left is 12.5, which must give %13. A limit of 0 has no share to
// compute and must give %0 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(Shares, DrawLimitLabel,
                         ::testing::Values(LabelCase{0, 20, "%100"}, LabelCase{1, 20, "%95"},
                                           LabelCase{19, 20, "%5"}, LabelCase{20, 20, "%0"},
                                           LabelCase{1, 3, "%67"}, LabelCase{2, 3, "%33"},
                                           LabelCase{7, 8, "%13"}, LabelCase{0, 0, "%0"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is built from the numbers, as in 7Of8, and not from the label
                             // with its percent sign.
                             return std::to_string(info.param.drawn) + "Of" +
                                    std::to_string(info.param.maxPlatforms);
                         });

// A finger held still adds nothing after the first platform; a platform needs more than 0.2 from the
// last one, also across strokes.
TEST(DrawPlatformPath, StillFingersAndShortMovesDrawNothing) {
    Harness h;
    h.LoadText(DrawingScene(20));
    h.Frames(1);
    Stroke s{h};
    s.Touch({0, 0}, engine::TouchPhase::Began);
    // No new event is injected, so the finger counts as held in place for all twenty frames.
    h.Frames(20);  // stationary
    EXPECT_EQ(s.Platforms().size(), 1u);
    s.Touch({0.15f, 0}, engine::TouchPhase::Moved);
    EXPECT_EQ(s.Platforms().size(), 1u) << "0.15 from the last platform";
    // The distance is taken from the last platform at 0, giving 0.35, and not from the finger's
    // previous point at 0.15, which would give only about 0.2.
    s.Touch({0.35f, 0}, engine::TouchPhase::Moved);
    EXPECT_EQ(s.Platforms().size(), 2u);
    s.Touch({0.35f, 0}, engine::TouchPhase::Ended);
    h.Frames(2);
    // From (0.35, 0) to here is about 0.11, so lifting the finger must not reset the spacing.
    s.Touch({0.45f, 0.05f}, engine::TouchPhase::Began);
    EXPECT_EQ(s.Platforms().size(), 2u) << "a new stroke too close to the last platform";
    s.Touch({0.9f, 0}, engine::TouchPhase::Moved);
    EXPECT_EQ(s.Platforms().size(), 3u);
    s.Touch({0.9f, 0}, engine::TouchPhase::Ended);
    // Three of 20 are used, which leaves 17 / 20 = %85.
    EXPECT_EQ(h.Get<engine::Text>("Label")->text, "%85");
}

// Only the first finger is read, and a finger on a button draws like any other.
TEST(DrawPlatformPath, OnlyTheFirstFingerDrawsEvenOnAButton) {
    Harness h;
    h.LoadText(DrawingScene(20));
    h.Frames(1);
    Stroke s{h};
    auto* cam = engine::Camera::main(h.rt());
    const engine::Vec2 pad = cam->ScreenToWorldPoint({150, 150});
    // Finger 0 stays down on the button for the rest of the test, so finger 1 never becomes the
    // first one.
    s.Touch(pad, engine::TouchPhase::Began, 0);
    s.Touch({-2, 2}, engine::TouchPhase::Began, 1);
    // The second finger travels 4 units, enough for many platforms if it were read.
    for (int i = 1; i <= 10; ++i) s.Touch({-2 + 0.4f * i, 2}, engine::TouchPhase::Moved, 1);
    const std::vector<engine::GameObject*> platforms = s.Platforms();
    ASSERT_EQ(platforms.size(), 1u);
    EXPECT_NEAR(platforms[0]->transform().position().x, pad.x, 1e-3f);
    EXPECT_NEAR(platforms[0]->transform().position().y, pad.y, 1e-3f);
}

TEST(DrawPlatformPath, WithoutATemplateNothingIsDrawn) {
    Harness h;
    h.LoadText(DrawingScene(20, false));
    h.Frames(1);
    Stroke s{h};
    s.Touch({0, 0}, engine::TouchPhase::Began);
    s.Touch({1, 0}, engine::TouchPhase::Moved);
    EXPECT_TRUE(s.Platforms().empty());
    EXPECT_TRUE(h.log().Contains("platformTemplate is not set", engine::LogLevel::Error));
    // The label shows that the failed attempts were not counted against the limit.
    EXPECT_EQ(s.Label(), "%100");
}

}  // namespace
