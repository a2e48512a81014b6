/*
 * Launches one rotated bullet near a target and compares its displacement with speed times elapsed
 * time along its starting angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Enemy/EnemyScenes.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::test::Harness;

namespace {

// Straight along its facing at its speed; the character nearby does not bend its path.
TEST(FireBullet, FliesStraightAlongItsFacing) {
    Harness h;
    h.LoadText(Scene({Target(0, 3), R"({"name": "Shot", "position": [1, 1], "rotation": 30,
                                       "components": [{"type": "FireBullet", "speed": 4}]})"}));
    h.Frames(1);
    engine::GameObject* shot = h.Find("Shot");
    const engine::Vec3 p0 = shot->transform().position();
    const double t0 = h.rt().time().time;
    h.Seconds(1.5);
    // Uses the measured time, since whole frames need not add up to exactly 1.5 s. At exactly 1.5
    // s the bullet would travel 6 units, about 5.2 right and 3 up.
    const float travelled = static_cast<float>(h.rt().time().time - t0) * 4;
    const engine::Vec3 d = shot->transform().position() - p0;
    const float r = 30 * engine::kDeg2Rad;
    EXPECT_NEAR(d.x, travelled * std::cos(r), 1e-3);
    EXPECT_NEAR(d.y, travelled * std::sin(r), 1e-3);
    EXPECT_FLOAT_EQ(shot->transform().rotationZ(), 30);
}

}  // namespace
