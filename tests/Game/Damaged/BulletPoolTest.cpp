/*
 * Checks the life of pooled bullets: made in advance and parked, handed out by GetBullet(), queued
 * again by ReturnBullet(), and reused by force once too many are in flight. The tests build a
 * scene with a gun and a template bullet, then call the pool on the gun directly. Two counts tell
 * the cases apart: Made() grows with new bullets, while Queued() covers those waiting to be handed
 * out. The last group gives the gun a template that cannot be used and expects one error and no
 * bullets.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Damaged/Bullet.h"
#include "Game/Scripts/Damaged/BulletPool.h"
#include "Game/Scripts/Damaged/Gun.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using namespace fakeout::test::guns;
using fakeout::Bullet;
using fakeout::BulletPool;
using fakeout::test::Harness;

namespace {

// The pool sits on the gun itself, so the scene needs an object named "Gun" that has one.
BulletPool* Pool(Harness& h) {
    return h.Find("Gun")->GetComponent<BulletPool>();
}

// The last argument of GunAt() is the number of bullets made in advance, here 4.
TEST(BulletPool, MakesItsBulletsAtCreationParkedAndInactive) {
    Harness h;
    h.LoadText(Scene({BulletModel(), GunAt(0, 0, 0, "", 4)}));
    BulletPool* pool = Pool(h);
    EXPECT_EQ(pool->Made(), 4u);
    EXPECT_EQ(pool->Queued(), 4u);
    int parked = 0;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        // The copies keep the template's name, so the template comes by here too. The next line
        // drops it, since its bulletPool does not point to this pool.
        if (o.name() != "Model") return;
        if (o.GetComponent<Bullet>()->bulletPool.Get() != pool) return;
        ++parked;
        EXPECT_FALSE(o.activeSelf());
        EXPECT_EQ(o.transform().position(), engine::Vec3(BulletPool::kParkingX, 0, 0));
    });
    EXPECT_EQ(parked, 4);
}

// An empty queue still hands out a bullet: a new one, which joins the pool when it comes back.
TEST(BulletPool, AnEmptyQueueMakesANewBulletThatJoinsOnItsReturn) {
    Harness h;
    h.LoadText(Scene({BulletModel(), GunAt(0, 0, 0, "", 0)}));
    BulletPool* pool = Pool(h);
    EXPECT_EQ(pool->Made(), 0u);
    engine::GameObject* b = pool->GetBullet();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->GetComponent<Bullet>()->bulletPool.Get(), pool);
    EXPECT_EQ(pool->Made(), 1u);
    EXPECT_EQ(pool->Queued(), 0u);
    pool->ReturnBullet(*b);
    pool->ReturnBullet(*b);  // two return contacts in one step
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool->Queued(), 1u) << "queued once";
    // The bullet that came back is handed out again, and the count of bullets made stays at 1.
    EXPECT_EQ(pool->GetBullet(), b);
    EXPECT_EQ(pool->Made(), 1u);
}

// Bullets that never come back cannot pile up without end: past the bound the shot longest in
// flight is taken back for the new one.
TEST(BulletPool, ReusesTheOldestShotOnceTheBoundIsReached) {
    Harness h;
    h.LoadText(Scene({BulletModel(), GunAt(0, 0, 0, "", 2)}));
    BulletPool* pool = Pool(h);
    // The bound is the starting size plus the extra bullets. The loop below starts at 2 because
    // two have already been taken.
    const size_t bound = 2 + BulletPool::kExtraBullets;
    engine::GameObject* first = pool->GetBullet();
    engine::GameObject* second = pool->GetBullet();
    for (size_t i = 2; i < bound; ++i) pool->GetBullet();
    EXPECT_EQ(pool->Made(), bound);
    EXPECT_EQ(pool->GetBullet(), first);
    // The next oldest follows, not the first one again: a shot that is taken back counts as the
    // newest from then on.
    EXPECT_EQ(pool->GetBullet(), second);
    EXPECT_EQ(pool->Made(), bound);
    EXPECT_TRUE(first->activeSelf());
}

// The model is the scene text of the template object, and bullet is the reference to it that the
// gun receives. The expected text need only be a part of the logged error.
struct TemplateCase {
    const char* name;
    std::string model;
    std::string bullet;
    const char* expected;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletPoolTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(BulletPoolTemplate, AnUnusableTemplateLogsOnceAndTheGunFiresNothing) {
    const TemplateCase& c = GetParam();
    Harness h;
    // With somebody close by and a fire rate of 0.1 the gun has many chances to ask for a bullet
    // during the second, so an error logged per shot would show up in the count.
    h.LoadText(Scene({c.model, Toucher(-1, 0), GunAt(0, 0, 0, R"(, "fireRate": 0.1)", 5, 3, c.bullet)}));
    h.Seconds(1);
    BulletPool* pool = Pool(h);
    EXPECT_EQ(pool->Made(), 0u);
    // This extra request comes before the errors are counted, so it must not add one either.
    EXPECT_EQ(pool->GetBullet(), nullptr);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains(c.expected, engine::LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletPoolTemplate,
                         ::testing::Values(TemplateCase{"NoTemplate", "", "", "bulletTemplate is not set"},
                                           TemplateCase{"NoBulletOnIt",
                                                        R"({"name": "Rock", "id": "rock", "active": false})",
                                                        "#rock", "has no Bullet on its root"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
