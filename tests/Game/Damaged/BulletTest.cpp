/*
 * Checks what sends a bullet back to its pool, what it flies through, and how firing turns it.
 * Most scenes hold a gun placed far from the action merely to own a pool; the test takes a bullet
 * from it, puts it in place and fires it. A return is then visible in two places, the bullet being
 * inactive and the pool's queue having grown. The remaining tests cover a solid bullet, one
 * without a pool and the facing after Fire().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Damaged/Bullet.h"
#include "Game/Scripts/Damaged/BulletPool.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using namespace fakeout::test::guns;
using fakeout::Bullet;
using fakeout::BulletPool;
using fakeout::test::Harness;

namespace {

// Takes one bullet from the gun's pool and fires it from (x, y) along the direction.
engine::GameObject* Shoot(Harness& h, engine::Vec2 from, engine::Vec2 direction) {
    BulletPool* pool = h.Find("Gun")->GetComponent<BulletPool>();
    engine::GameObject* b = pool->GetBullet();
    // A pooled bullet may come from its parking place, so it is moved to the starting point before
    // it is fired.
    Teleport(*b, from);
    b->GetComponent<Bullet>()->Fire(direction);
    return b;
}

// The tag goes on the wall in the bullet's way, and returns says whether touching it ends the
// flight.
struct TagCase {
    const char* tag;
    bool returns;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.tag;
}

class BulletTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(BulletTag, GoesBackOnlyFromTheCharacterGroundIceOrABox) {
    const TagCase& c = GetParam();
    Harness h;
    // The gun sits far away and sees nobody: only the test fires.
    h.LoadText(Scene({BulletModel(), GunAt(0, -20, 0, "", 1, 0.5f), Wall("Thing", 3, 0, 1, 2, c.tag)}));
    h.Frames(1);
    BulletPool* pool = h.Find("Gun")->GetComponent<BulletPool>();
    engine::GameObject* b = Shoot(h, {0, 0}, {1, 0});
    h.Seconds(1.2);
    EXPECT_EQ(!b->activeSelf(), c.returns) << c.tag;
    // The pool owns a single bullet, so the queue holds 1 after a return and 0 while the bullet is
    // still out.
    EXPECT_EQ(pool->Queued(), c.returns ? 1u : 0u) << c.tag;
    if (!c.returns) {
        // The wall stands at 3 and is 1 wide, so a position past 4 shows that the bullet went
        // through and did not merely stop there.
        EXPECT_GT(b->transform().position().x, 4) << "it flew on through";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletTag,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"Ground", true},
                                           TagCase{"IceGround", true}, TagCase{"Box", true},
                                           TagCase{"Untagged", false}, TagCase{"Enemy", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// Bullets pass through each other.
TEST(Bullet, AnotherBulletDoesNotSendItBack) {
    Harness h;
    h.LoadText(Scene({BulletModel(), GunAt(0, -20, 0, "", 2, 0.5f)}));
    h.Frames(1);
    // The two start at -2 and 2 and fly at each other along the same line. When the first is past
    // 2, where the other began, they must have met on the way.
    engine::GameObject* a = Shoot(h, {-2, 0}, {1, 0});
    engine::GameObject* b = Shoot(h, {2, 0}, {-1, 0});
    h.Seconds(1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_GT(a->transform().position().x, 2);
}

// A solid bullet driven by its body returns on a collision, as a trigger one does on entry.
TEST(Bullet, ASolidBulletGoesBackWhenItCollides) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Model", "id": "model", "active": false, "components": [
                          {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.15},
                          {"type": "Bullet"}]})",
                      GunAt(0, -20, 0, "", 1, 0.5f), Wall("Floor", 3, 0, 1, 2, "Ground")}));
    h.Frames(1);
    engine::GameObject* b = Shoot(h, {0, 0}, {1, 0});
    // The test gives the body its speed: at 6 units a second the wall at 3 is reached in about
    // half a second, well within the time allowed.
    b->GetComponent<engine::Rigidbody2D>()->SetVelocity({6, 0});
    h.Seconds(1);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(h.Find("Gun")->GetComponent<BulletPool>()->Queued(), 1u);
}

// One placed in a scene by hand has no pool: it just vanishes.
TEST(Bullet, WithoutAPoolItVanishes) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Stray", "position": [0, 0], "components": [
                          {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                          {"type": "CircleCollider2D", "radius": 0.15, "isTrigger": true},
                          {"type": "Bullet"}, {"type": "FireBullet"}]})",
                      Wall("Floor", 2, 0, 1, 2, "Ground")}));
    // A handle instead of a plain pointer, so that the assertion below can tell a bullet that was
    // switched off from one that was destroyed. It has to be switched off.
    engine::Handle<engine::GameObject> stray(h.Find("Stray"));
    h.Seconds(1);
    ASSERT_TRUE(stray);
    EXPECT_FALSE(stray->activeSelf());
}

// The direction need not have length 1; the test normalizes it before comparing.
struct AimCase {
    const char* name;
    engine::Vec2 direction;
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletAim : public ::testing::TestWithParam<AimCase> {};

// The shot starts out tilted about all three axes. Fire() must therefore clear x and y as well as
// set z, or the two last checks fail.
TEST_P(BulletAim, FireTurnsItsFacingAlongTheDirection) {
    const engine::Vec2 d = GetParam().direction;
    Harness h;
    h.LoadText(Scene({R"({"name": "Shot", "rotation": [10, 20, 70], "components": [{"type": "Bullet"}]})"}));
    engine::GameObject* shot = h.Find("Shot");
    shot->GetComponent<Bullet>()->Fire(d);
    const engine::Vec2 facing = shot->transform().right();
    // For example, (-1, -1) must give a facing of about (-0.707, -0.707), and (-3, 0.5), whose
    // length is about 3.04, one of about (-0.986, 0.164).
    EXPECT_NEAR(facing.x, d.Normalized().x, 1e-5);
    EXPECT_NEAR(facing.y, d.Normalized().y, 1e-5);
    EXPECT_EQ(shot->transform().localEulerAngles().x, 0);
    EXPECT_EQ(shot->transform().localEulerAngles().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, BulletAim,
                         ::testing::Values(AimCase{"Right", {1, 0}}, AimCase{"Up", {0, 1}},
                                           AimCase{"DownLeft", {-1, -1}}, AimCase{"Shallow", {-3, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
