#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Animation/Animator.h"
#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/RunEnemy.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::RunEnemy;
using fakeout::test::Harness;

namespace {

// The charger template standing on the floor at x; with scale s it looks toward -s.
std::string Charger(float x, float scale = 1, const std::string& components = "") {
    return Instance("RunEnemy.json", "Charger", x, 0.4f, components, "",
                    R"("scale": [)" + Num(scale) + ", " + Num(std::abs(scale)) + "]");
}

// A wall whose face nearest the charger is `distance` from x = 0 on the given side (-1 left).
std::string WallAt(float distance, float side = -1, const std::string& tag = "Ground",
                   const std::string& layer = "Ground", const std::string& name = "Wall") {
    return Wall(name, side * (distance + 0.25f), 1, 0.5f, 2, tag, layer);
}

struct Parts {
    RunEnemy* enemy;
    engine::Rigidbody2D* rb;
    engine::Animator* anim;
    engine::Transform* t;
};

Parts Get(Harness& h) {
    engine::GameObject* o = h.Find("Charger");
    return {o->GetComponent<RunEnemy>(), o->GetComponent<engine::Rigidbody2D>(),
            o->GetComponent<engine::Animator>(), &o->transform()};
}

struct WallCase {
    const char* name;
    float distance;
    bool turns;
};

void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.name;
}

class RunEnemyWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(RunEnemyWall, ANearWallMakesAStandingChargerTurnAfterOneSecond) {
    const WallCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Floor("Floor", -10, 10), WallAt(c.distance), Charger(0)}));
    h.Seconds(0.9);
    Parts p = Get(h);
    EXPECT_FLOAT_EQ(p.t->localScale().x, 1);
    h.Seconds(0.2);
    EXPECT_FLOAT_EQ(p.t->localScale().x, c.turns ? -1 : 1);
    EXPECT_EQ(h.log().Contains("Rotate", engine::LogLevel::Info), c.turns);
    EXPECT_EQ(h.log().Contains("Ground", engine::LogLevel::Info), c.turns);
    EXPECT_FALSE(p.enemy->Charging());
    EXPECT_NEAR(p.t->position().x, 0, 1e-3) << "it is never driven";
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEnemyWall,
                         ::testing::Values(WallCase{"Near", 1.5f, true}, WallCase{"Far", 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunEnemy, WindsUpChargesTheCharacterAndStopsAtTheNextWall) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -12, 10),
                      WallAt(9, -1, "Ground", "Ground", "FarWall"), Player(-4, 0), Charger(0)}));
    h.Frames(2);
    Parts p = Get(h);
    EXPECT_TRUE(p.anim->GetBool("Active")) << "the character is the first thing its ray meets";
    h.Seconds(0.15);
    EXPECT_FALSE(p.enemy->Charging());
    EXPECT_FLOAT_EQ(p.rb->velocity().x, 0);
    h.Seconds(0.1);
    EXPECT_TRUE(p.enemy->Charging());
    EXPECT_FALSE(p.anim->GetBool("Active"));
    EXPECT_TRUE(p.anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(p.rb->velocity().x, -p.enemy->moveSpeed);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return Died(h); })) << "the template is lethal";
    // The charge goes on after the kill, until the ray ahead finds the wall close.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return !p.enemy->Charging(); }));
    EXPECT_LT(p.t->position().x, -6.5f);
    EXPECT_FALSE(p.anim->GetBool("Run"));
    ASSERT_TRUE(RunUntil(h, 1.2, [&] { return p.t->localScale().x == -1; }));
}

struct SightCase {
    const char* name;
    std::string blocker;
    int playerLayer;
    bool charges;
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.name;
}

class RunEnemySight : public ::testing::TestWithParam<SightCase> {};

// The ray takes its first hit among the layers of playerLayer: a wall on one of them hides
// the character, one on another layer is seen through.
TEST_P(RunEnemySight, SeesOnlyThroughLayersOutsideItsMask) {
    const SightCase& c = GetParam();
    Harness h;
    std::string mask = R"({"type": "RunEnemy", "playerLayer": )" + std::to_string(c.playerLayer) + "}";
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -12, 10), c.blocker, Player(-4.5f, 0),
                      Charger(0, 1, mask)}));
    h.Seconds(0.5);
    Parts p = Get(h);
    EXPECT_EQ(p.enemy->Charging(), c.charges);
    EXPECT_EQ(p.rb->velocity().x != 0, c.charges);
}

const int kSight = (1 << 3) | (1 << 6) | (1 << 7);  // Ground, Player, Enemy

INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnemySight,
    ::testing::Values(
        SightCase{"ClearView", "", kSight, true},
        SightCase{"WallOnAMaskLayer", Wall("Pane", -2.75f, 1, 0.5f, 2, "Untagged", "Ground"), kSight, false},
        SightCase{"WallOnAnotherLayer", Wall("Pane", -2.75f, 1, 0.5f, 2, "Untagged", "Water"), kSight, true},
        SightCase{"EmptyMask", "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The direction is taken at the end of the wind-up: a character that got behind it by then is
// charged backwards, and the ray, still looking ahead, never finds the wall it runs into.
TEST(RunEnemy, ChargesBackwardsAtACharacterThatGotBehindItDuringTheWindUp) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -12, 12), WallAt(5, 1), Toucher(-3, 0.5f), Charger(0)}));
    engine::GameObject* target = h.Find("Toucher");
    h.Frames(2);
    Parts p = Get(h);
    ASSERT_TRUE(p.anim->GetBool("Active"));
    Teleport(*target, {3, 0.5f});
    h.Seconds(0.25);
    EXPECT_TRUE(p.enemy->Charging());
    EXPECT_EQ(p.enemy->ChargeDirection(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(p.t->localScale().x, 1) << "still facing left";
    EXPECT_GT(p.rb->velocity().x, 0);
    h.Seconds(1.5);
    EXPECT_TRUE(p.enemy->Charging()) << "pushing against the wall behind its back";
    EXPECT_FLOAT_EQ(p.t->localScale().x, 1);
    EXPECT_GT(p.t->position().x, 4);
}

// Switched off during its wind-up (which ends the routine) and on again, it can still wind up.
TEST(RunEnemy, SwitchedOffDuringTheWindUpItCanWindUpAgain) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -12, 12), Toucher(-3, 0.5f), Charger(0)}));
    h.Frames(2);
    Parts p = Get(h);
    ASSERT_TRUE(p.anim->GetBool("Active"));
    engine::GameObject* o = h.Find("Charger");
    o->SetActive(false);
    h.Seconds(0.5);
    o->SetActive(true);
    EXPECT_TRUE(RunUntil(h, 0.5, [&] { return p.enemy->Charging(); }));
}

// Only a horizontal scale of exactly 1 turns to -1; any other becomes 1, so a charger scaled
// 1.5 first turns to look left once more. (A scale of 2 or more starts the ray so far out that
// no hit can be nearer than 2 units: such a charger never turns at all.)
TEST(RunEnemy, AScaleOtherThanOneBecomesOneAtTheFirstTurn) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -10, 10), WallAt(1.7f), Charger(0, 1.5f)}));
    h.Seconds(1.1);
    Parts p = Get(h);
    EXPECT_EQ(p.t->localScale(), engine::Vec3(1, 1, 1));
    h.Seconds(1.1);
    EXPECT_EQ(p.t->localScale(), engine::Vec3(-1, 1, 1));
}

}  // namespace
