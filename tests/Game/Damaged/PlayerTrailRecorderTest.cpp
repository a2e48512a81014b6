// The character's trail: samples at the interval, a window of the last seconds, the ground test.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/PlayerTrailRecorder.h"

using fakeout::PlayerTrailRecorder;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

using Point = std::shared_ptr<const PlayerTrailRecorder::TrailPoint>;

std::vector<Point> Points(const PlayerTrailRecorder& recorder) {
    PlayerTrailRecorder::Trail trail = recorder.GetTrail();
    std::vector<Point> out;
    for (; !trail.empty(); trail.pop()) out.push_back(trail.front());
    return out;
}

// A long floor on the given physics layer, top at y = 0.
std::string LayeredFloor(const std::string& layer) {
    return R"({"name": "Floor", "tag": "Ground", "layer": ")" + layer + R"(", "position": [10, -0.5],
               "components": [{"type": "BoxCollider2D", "size": [60, 1]}]})";
}

// The character carrying a recorder whose ground ray starts at its feet.
std::string RecordingPlayer(float x, const std::string& fields = "") {
    return Player(x, 0,
                  R"({"type": "PlayerTrailRecorder", "groundCheckOffset": [0, -0.45])" +
                      (fields.empty() ? "" : ", " + fields) + "}");
}

struct WindowCase {
    const char* name;
    float interval;
    float window;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class TrailWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TrailWindow, SamplesAtTheFirstFrameAfterEachIntervalAndDropsOldOnes) {
    const WindowCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), LayeredFloor("Ground"),
                      RecordingPlayer(0, R"("recordInterval": )" + Num(c.interval) +
                                             R"(, "maxRecordTime": )" + Num(c.window))}));
    Character hero(h);
    hero.Hold(1);
    h.Seconds(c.window + 3);
    auto* recorder = hero.Root<PlayerTrailRecorder>();
    ASSERT_NE(recorder, nullptr);
    const std::vector<Point> points = Points(*recorder);
    ASSERT_GE(points.size(), 3u);
    const double frame = h.frameTime() + 1e-4;
    for (size_t i = 1; i < points.size(); ++i) {
        const double gap = points[i]->timestamp - points[i - 1]->timestamp;
        // The timer restarts from zero, so the gap is the interval rounded up to whole frames.
        EXPECT_GE(gap, c.interval - 1e-4);
        EXPECT_LE(gap, c.interval + frame);
        EXPECT_GT(points[i]->position.x, points[i - 1]->position.x) << "samples of a walk to the right";
    }
    const double now = h.rt().time().time;
    EXPECT_LE(now - points.front()->timestamp, c.window + 1e-3);
    EXPECT_GT(now - points.front()->timestamp, c.window - c.interval - frame) << "the window is full";
    EXPECT_LE(now - points.back()->timestamp, c.interval + frame);
    // The copy is the caller's own: emptying it leaves the recorder's trail alone.
    PlayerTrailRecorder::Trail copy = recorder->GetTrail();
    while (!copy.empty()) copy.pop();
    EXPECT_EQ(recorder->GetTrail().size(), points.size());
}

INSTANTIATE_TEST_SUITE_P(Settings, TrailWindow,
                         ::testing::Values(WindowCase{"Defaults", 0.1f, 10}, WindowCase{"Sparse", 0.5f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Samples carry the rigid body's vertical speed and the ground test: grounded while the
// character stands on a floor of the layer "Ground", never on a floor of another layer,
// never in the air.
TEST(PlayerTrailRecorder, SamplesCarryVerticalSpeedAndTheGroundTest) {
    for (const std::string layer : {"Ground", "Default"}) {
        SCOPED_TRACE(layer);
        Harness h;
        h.LoadText(Scene({Services(), DeathRoad(), LayeredFloor(layer), RecordingPlayer(0)}));
        Character hero(h);
        h.Seconds(0.5);
        auto* recorder = hero.Root<PlayerTrailRecorder>();
        EXPECT_EQ(recorder->CheckGround(), layer == "Ground");
        hero.PressJump();
        h.Seconds(0.2);
        hero.ReleaseJump();
        EXPECT_FALSE(recorder->CheckGround()) << "in the air";
        h.Seconds(1.5);
        int rising = 0, falling = 0, standing = 0;
        for (const Point& p : Points(*recorder)) {
            if (p->velocityY > 1) {
                ++rising;
                EXPECT_FALSE(p->isGrounded);
            } else if (p->velocityY < -1) {
                ++falling;
                EXPECT_FALSE(p->isGrounded);
            } else if (p->velocityY == 0 && p->position.y < 0.55f) {
                ++standing;
                EXPECT_EQ(p->isGrounded, layer == "Ground");
            }
        }
        EXPECT_GT(rising, 0);
        EXPECT_GT(falling, 0);
        EXPECT_GT(standing, 5);
    }
}

// The character's death takes it out of the scene: the recorder stops and its window stays.
TEST(PlayerTrailRecorder, StopsWithTheCharactersDeath) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), LayeredFloor("Ground"), RecordingPlayer(0)}));
    Character hero(h);
    hero.Hold(1);
    h.Seconds(1);
    auto* recorder = hero.Root<PlayerTrailRecorder>();
    h.Get<fakeout::DamagedObjects>("DeadObject")->Dead();
    h.Frames(1);
    ASSERT_EQ(hero.root(), nullptr) << "the character is out of the scene";
    const std::vector<Point> before = Points(*recorder);
    h.Seconds(12);
    const std::vector<Point> after = Points(*recorder);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back(), before.back());
    EXPECT_EQ(after.front(), before.front());
}

}  // namespace
