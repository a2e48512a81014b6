#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Damaged/BulletPool.h"
#include "Game/Scripts/Damaged/SmoothHomingBullet.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::test::Harness;

namespace {

// A homing bullet at the origin facing right, without a pool: nothing sends it back.
std::string Homing() {
    return R"({"name": "Homing", "components": [{"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0},
                {"type": "CircleCollider2D", "radius": 0.15, "isTrigger": true}, {"type": "SmoothHomingBullet"}]})";
}

struct TurnCase {
    const char* name;
    engine::Vec2 target;
    float spin;  // degrees per second: rotateSpeed x the sine of the angle to the character
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class HomingTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(HomingTurn, SpinsByTheSineOfTheAngleToTheCharacter) {
    const TurnCase& c = GetParam();
    Harness h;
    h.SetFrameTime(0.02);  // one physics step a frame
    h.LoadText(Scene({Target(c.target.x, c.target.y), Homing()}));
    h.Frames(1);
    auto* rb = h.Find("Homing")->GetComponent<engine::Rigidbody2D>();
    EXPECT_NEAR(rb->angularVelocity(), c.spin, 0.5);
    EXPECT_NEAR(rb->velocity().Length(), 5, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomingTurn,
                         ::testing::Values(TurnCase{"SquareLeft", {0, 3}, 200},
                                           TurnCase{"SquareRight", {0, -3}, -200},
                                           TurnCase{"Diagonal", {2, 2}, 141.42f},
                                           TurnCase{"Ahead", {3, 0}, 0}, TurnCase{"Behind", {-3, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Exactly behind it there is nothing to turn by: it flies straight away.
TEST(SmoothHomingBullet, ACharacterStraightBehindIsNeverTurnedTo) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Scene({Target(-1, 0), Homing()}));
    h.Seconds(0.6);
    engine::GameObject* b = h.Find("Homing");
    EXPECT_EQ(b->GetComponent<engine::Rigidbody2D>()->angularVelocity(), 0);
    EXPECT_NEAR(b->transform().position().y, 0, 1e-5);
    EXPECT_GT(b->transform().position().x, 2.5f);
}

// Out of range it keeps its last spin, so it flies on along its curve, always along its facing.
TEST(SmoothHomingBullet, BeyondRangeItKeepsItsCurve) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Scene({Target(0, 8), Homing()}));
    auto* rb = h.Find("Homing")->GetComponent<engine::Rigidbody2D>();
    rb->SetAngularVelocity(30);
    h.Seconds(0.5);
    EXPECT_NEAR(rb->angularVelocity(), 30, 1e-3);
    const float r = h.Find("Homing")->transform().rotationZ();
    EXPECT_NEAR(r, 15, 1);
    EXPECT_NEAR(rb->velocity().x, 5 * std::cos(r * engine::kDeg2Rad), 0.1);
    EXPECT_NEAR(rb->velocity().y, 5 * std::sin(r * engine::kDeg2Rad), 0.1);
}

// A pool made while its scene wakes may copy the bullet before the character is findable; the
// bullet finds it when it is fired.
TEST(SmoothHomingBullet, FindsTheCharacterWhenFiredFromAPoolMadeBeforeIt) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Scene({R"({"name": "Model", "id": "model", "active": false, "components": [
                          {"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0},
                          {"type": "CircleCollider2D", "radius": 0.15, "isTrigger": true},
                          {"type": "Bullet"}, {"type": "SmoothHomingBullet"}]})",
                      R"({"template": "Templates/Gun.json", "name": "Gun", "position": [0, -20],
                          "components": [{"type": "CircleCollider2D", "radius": 0.5},
                                         {"type": "BulletPool", "bulletTemplate": "#model", "poolSize": 2}]})",
                      Target(0, 3)}));
    engine::GameObject* b = h.Find("Gun")->GetComponent<fakeout::BulletPool>()->GetBullet();
    Teleport(*b, {0, 0});
    h.Frames(1);
    EXPECT_NEAR(b->GetComponent<engine::Rigidbody2D>()->angularVelocity(), 200, 0.5);
}

}  // namespace
