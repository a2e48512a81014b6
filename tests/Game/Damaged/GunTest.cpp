#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Damaged/BulletPool.h"
#include "Game/Scripts/Damaged/Gun.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using namespace fakeout::test::guns;
using fakeout::BulletPool;
using fakeout::Gun;
using fakeout::test::Harness;

namespace {

size_t InFlight(BulletPool* pool) {
    return pool->Made() - pool->Queued();
}

// The frames (counted from the call) on which a volley left the gun.
std::vector<int> VolleyFrames(Harness& h, BulletPool* pool, int frames) {
    std::vector<int> out;
    size_t last = InFlight(pool);
    for (int i = 1; i <= frames; ++i) {
        h.Frames(1);
        if (InFlight(pool) != last) out.push_back(i);
        last = InFlight(pool);
    }
    return out;
}

// Fires every fireRate seconds rounded up to whole frames while the character is inside, stops
// at once when it leaves, and keeps its clock running meanwhile.
TEST(Gun, FiresEveryPeriodWhileTheCharacterIsInsideOnAFreeRunningClock) {
    Harness h;
    h.SetFrameTime(0.03);  // 0.5 s is 16.7 frames: every volley comes on the 17th
    // It fires to the right, away from the stand-in on its left: no bullet ever comes back.
    h.LoadText(Scene({BulletModel(), Toucher(-10, 0), GunAt(0, 0, 0, R"(, "fireRate": 0.5)")}));
    auto* pool = h.Find("Gun")->GetComponent<BulletPool>();
    h.Seconds(1);
    EXPECT_EQ(InFlight(pool), 0u) << "nobody in the area";

    engine::GameObject* toucher = h.Find("Toucher");
    Teleport(*toucher, {-2, 0});
    const int entered = static_cast<int>(h.rt().time().frameCount);
    std::vector<int> volleys = VolleyFrames(h, pool, 70);
    ASSERT_EQ(volleys.size(), 4u);
    EXPECT_LE(volleys[0], 17);
    for (size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i] - volleys[i - 1], 17);

    Teleport(*toucher, {-10, 0});
    EXPECT_TRUE(VolleyFrames(h, pool, 40).empty()) << "no volley once it has left";

    // Back inside, the volleys keep the rhythm of the clock that never stopped.
    const int phase = (entered + volleys[0]) % 17;
    Teleport(*toucher, {-2, 0});
    const int back = static_cast<int>(h.rt().time().frameCount);
    std::vector<int> again = VolleyFrames(h, pool, 20);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ((back + again[0]) % 17, phase);
}

struct AimCase {
    const char* name;
    bool followPlayer;
    float expectedRotation;
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class GunAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(GunAim, FiresAlongTheFirePointAimingOnlyWhenAskedTo) {
    const AimCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({BulletModel(), Toucher(-2, 2),
                      GunAt(0, 0, 30,
                            std::string(R"(, "fireRate": 0.3, "followPlayer": )") +
                                (c.followPlayer ? "true" : "false"))}));
    auto* gun = h.Find("Gun")->GetComponent<Gun>();
    ASSERT_TRUE(RunUntil(h, 1, [&] { return gun->LastBullet() != nullptr; }));
    EXPECT_NEAR(h.Find("Gun")->transform().rotationZ(), c.expectedRotation, 1e-3);
    engine::GameObject* bullet = gun->LastBullet();
    EXPECT_NEAR(bullet->transform().rotationZ(), c.expectedRotation, 1e-3);
    const engine::Vec3 p0 = bullet->transform().position();
    h.Frames(3);
    const engine::Vec2 moved = (bullet->transform().position() - p0).xy().Normalized();
    const float r = c.expectedRotation * engine::kDeg2Rad;
    EXPECT_NEAR(moved.x, std::cos(r), 1e-3);
    EXPECT_NEAR(moved.y, std::sin(r), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, GunAim,
                         ::testing::Values(AimCase{"KeepsItsRotation", false, 30},
                                           AimCase{"FollowsThePlayer", true, 135}),
                         [](const auto& info) { return std::string(info.param.name); });

class GunVolley : public ::testing::TestWithParam<int> {};

// All bullets of a volley start at the fire point with its facing; the "Fire" trigger is set
// once per volley, even one of no bullets.
TEST_P(GunVolley, AllBulletsStartTogetherAndTheTriggerFiresOnce) {
    const int count = GetParam();
    Harness h;
    h.LoadText(Scene({BulletModel(), GunAt(2, 1, 20, R"(, "bulletsPerShot": )" + std::to_string(count))}));
    h.Frames(1);
    engine::GameObject* gunObject = h.Find("Gun");
    auto* pool = gunObject->GetComponent<BulletPool>();
    auto* anim = gunObject->GetComponent<engine::Animator>();
    ASSERT_EQ(anim->CurrentState(), "Idle");
    const size_t queued = pool->Queued();
    gunObject->GetComponent<Gun>()->Fire();
    EXPECT_EQ(InFlight(pool), static_cast<size_t>(count));
    EXPECT_EQ(pool->Queued(), queued - count);
    const engine::Transform& point = gunObject->FindChild("FirePoint")->transform();
    int shown = 0;
    h.rt().ForEachActiveObject([&](engine::GameObject& o) {
        if (o.name() != "Model") return;
        ++shown;
        EXPECT_EQ(o.transform().position(), point.position());
        EXPECT_NEAR(o.transform().rotationZ(), 20, 1e-4);
    });
    EXPECT_EQ(shown, count);
    h.Frames(1);
    EXPECT_EQ(anim->CurrentState(), "Fire");
}

INSTANTIATE_TEST_SUITE_P(Counts, GunVolley, ::testing::Values(3, 0));

// The game's own gun template with its own bullets kills the character standing under it, and
// the bullet that hit goes back to the pool.
TEST(Gun, TemplateBulletsKillTheCharacterAndGoBack) {
    Harness h;
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0),
               R"({"template": "Templates/Gun.json", "name": "Gun", "position": [0, 4], "rotation": -90,
                          "components": [{"type": "BulletPool", "poolSize": 3}]})"}));
    auto* pool = h.Find("Gun")->GetComponent<BulletPool>();
    ASSERT_TRUE(RunUntil(h, 3, [&] { return Died(h); }));
    h.Frames(1);
    EXPECT_EQ(pool->Queued(), pool->Made()) << "the bullet that hit is back";
}

}  // namespace
