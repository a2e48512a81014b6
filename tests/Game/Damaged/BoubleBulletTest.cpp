#include <gtest/gtest.h>

#include <vector>

#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Damaged/BoubleBullet.h"

using namespace fakeout::test::scenes;
using fakeout::test::Harness;

namespace {

// It creeps along its facing while its gravity scale takes a new random value in [-0.1, 0.1]
// every interval (rounded up to frames, as the timer restarts from 0).
TEST(BoubleBullet, CreepsForwardWhileItsGravityChangesEveryInterval) {
    Harness h;
    h.SetFrameTime(0.03);  // 0.5 s is 16.7 frames: each change comes on the 17th
    h.LoadText(Scene({R"({"name": "Bubble", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                            {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true},
                            {"type": "BoubleBullet"}]})"}));
    h.Frames(1);
    engine::GameObject* bubble = h.Find("Bubble");
    auto* rb = bubble->GetComponent<engine::Rigidbody2D>();
    const float x0 = bubble->transform().position().x;
    const double t0 = h.rt().time().time;
    float last = rb->gravityScale;
    std::vector<int> changes;
    for (int frame = 1; frame <= 200; ++frame) {
        h.Frames(1);
        ASSERT_GE(rb->gravityScale, -fakeout::BoubleBullet::kMaxGravity);
        ASSERT_LE(rb->gravityScale, fakeout::BoubleBullet::kMaxGravity);
        if (rb->gravityScale != last) changes.push_back(frame);
        last = rb->gravityScale;
    }
    ASSERT_GE(changes.size(), 10u);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 17);
    EXPECT_NEAR(bubble->transform().position().x - x0, (h.rt().time().time - t0) * 0.5, 0.02);
}

}  // namespace
