// Drifting UI elements: random points inside the canvas less its padding, rests and smooth glides.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Effect/UIRandomSmoothMover.h"

using fakeout::UIRandomSmoothMover;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A portrait 1080 x 1920 canvas inside the screen's canvas, holding `count` drifting dots
// anchored at its centre.
std::string PortraitCanvas(int count, const std::string& padding = "") {
    std::string dots;
    for (int i = 0; i < count; ++i) {
        dots += std::string(i ? ", " : "") + R"({"name": "Dot)" + std::to_string(i) +
                R"(", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"},
                    {"type": "UIRandomSmoothMover")" +
                (padding.empty() ? "" : R"(, "padding": )" + padding) + "}]}";
    }
    return R"({"name": "Screen", "components": [{"type": "Canvas"}], "children": [
               {"name": "Portrait", "components": [{"type": "Canvas"},
                  {"type": "RectTransform", "sizeDelta": [1080, 1920]}],
                "children": [)" +
           dots + "]}]}";
}

struct BoundsCase {
    const char* name;
    const char* padding;  // empty: the default (50, 50)
    float maxX, maxY;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class DriftBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(DriftBounds, EveryPointLiesInsideTheCanvasLessThePadding) {
    const BoundsCase& c = GetParam();
    const int count = 150;
    Harness h;
    h.SetFrameTime(0.05);
    h.LoadText(Scene({PortraitCanvas(count, c.padding)}));
    std::vector<engine::RectTransform*> dots;
    for (int i = 0; i < count; ++i) dots.push_back(h.Get<engine::RectTransform>("Dot" + std::to_string(i)));
    float reachX = 0, reachY = 0;
    for (int frame = 0; frame < 200; ++frame) {
        h.Frames(1);
        for (auto* d : dots) {
            const engine::Vec2 p = d->anchoredPosition;
            ASSERT_LE(std::fabs(p.x), c.maxX + 1e-3f);
            ASSERT_LE(std::fabs(p.y), c.maxY + 1e-3f);
            reachX = std::max(reachX, std::fabs(p.x));
            reachY = std::max(reachY, std::fabs(p.y));
        }
    }
    // The draws spread over the whole allowed area, up close to its edges.
    EXPECT_GT(reachX, c.maxX * 0.97f);
    EXPECT_GT(reachY, c.maxY * 0.97f);
}

INSTANTIATE_TEST_SUITE_P(Paddings, DriftBounds,
                         ::testing::Values(BoundsCase{"Default", "", 490, 910},
                                           BoundsCase{"None", "[0, 0]", 540, 960},
                                           BoundsCase{"Wide", "[300, 100]", 240, 860}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rests of 0.5 to 2.5 s and glides of 1 to 3 s; within a glide the element follows the smooth
// step 3t^2 - 2t^3 of the glide's elapsed share, from the first frame of the glide, and the
// last step lands on the target. The next rest begins in the frame after it.
TEST(UIRandomSmoothMover, RestsThenGlidesAlongTheSmoothStep) {
    Harness h;
    h.SetFrameTime(0.1);
    h.LoadText(Scene({PortraitCanvas(1)}));
    h.Frames(1);  // start: placed at a random point, resting
    auto* mover = h.Get<UIRandomSmoothMover>("Dot0");
    auto* rect = h.Get<engine::RectTransform>("Dot0");
    const float dt = 0.1f;
    double restFrom = h.rt().time().time;
    for (int glide = 0; glide < 6; ++glide) {
        SCOPED_TRACE("glide " + std::to_string(glide));
        const engine::Vec2 restPlace = rect->anchoredPosition;
        const float before = mover->GlideTime();
        // A glide begins when its clock starts again from one frame.
        const auto began = [&] {
            const float g = mover->GlideTime();
            return g > 0 && (before == 0 || g < before);
        };
        for (int frames = 1;; ++frames) {
            h.Frames(1);
            ASSERT_LT(frames, 40);
            if (began()) break;
            EXPECT_EQ(rect->anchoredPosition, restPlace) << "still during the rest";
        }
        const double rest = h.rt().time().time - restFrom;
        EXPECT_GE(rest, 0.5 - 1e-4);
        EXPECT_LE(rest, 2.5 + dt + 1e-4);
        const float duration = mover->GlideDuration();
        EXPECT_GE(duration, 1.0f);
        EXPECT_LE(duration, 3.0f);
        const engine::Vec2 from = mover->GlideStart(), to = mover->GlideTarget();
        EXPECT_EQ(from, restPlace) << "a glide starts where the element rests";
        int step = 1;
        for (;; ++step) {
            EXPECT_NEAR(mover->GlideTime(), step * dt, 1e-4f);
            const float t = std::min(1.0f, mover->GlideTime() / duration);
            const float s = t * t * (3 - 2 * t);
            EXPECT_NEAR(rect->anchoredPosition.x, from.x + (to.x - from.x) * s, 1e-2f);
            EXPECT_NEAR(rect->anchoredPosition.y, from.y + (to.y - from.y) * s, 1e-2f);
            if (mover->GlideTime() >= duration) break;
            h.Frames(1);
            ASSERT_LT(step, 40);
        }
        EXPECT_NEAR(step * dt, duration, dt + 1e-4f);
        EXPECT_EQ(rect->anchoredPosition, to);
        h.Frames(1);
        restFrom = h.rt().time().time;
    }
}

// A drifting element on a paused game stands still; one switched off stays where it stopped and
// does not drift again when switched back on.
TEST(UIRandomSmoothMover, FreezesWithThePauseAndStopsWithItsObject) {
    Harness h;
    h.SetFrameTime(0.05);
    h.LoadText(Scene({PortraitCanvas(1)}));
    auto* mover = h.Get<UIRandomSmoothMover>("Dot0");
    auto* rect = h.Get<engine::RectTransform>("Dot0");
    ASSERT_TRUE(RunUntil(h, 3, [&] { return mover->GlideTime() > 0.2f; }));
    const engine::Vec2 caught = rect->anchoredPosition;
    h.rt().SetTimeScale(0);
    h.Frames(40);
    EXPECT_EQ(rect->anchoredPosition, caught);
    h.rt().SetTimeScale(1);
    h.Frames(2);
    EXPECT_FALSE(rect->anchoredPosition == caught) << "the glide goes on after the pause";
    rect->gameObject()->SetActive(false);
    h.Frames(2);
    rect->gameObject()->SetActive(true);
    const engine::Vec2 stopped = rect->anchoredPosition;
    h.Seconds(8);
    EXPECT_EQ(rect->anchoredPosition, stopped);
}

}  // namespace
