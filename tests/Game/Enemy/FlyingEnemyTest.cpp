#include <gtest/gtest.h>

#include <ostream>

#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/FlyingEnemy.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::FlyingEnemy;
using fakeout::test::Harness;

namespace {

// The scale goes on both x and y, so a test can tell a mirrored x (its sign) from a changed size.
std::string Flyer(float x, float y, float scale = 1) {
    return Instance("FlyingEnemy.json", "Flyer", x, y, "", "",
                    R"("scale": [)" + Num(scale) + ", " + Num(scale) + "]");
}

struct ApproachCase {
    const char* name;
    float facing;  // the character's horizontal scale
    float dx, dy;  // the flyer's place relative to the character
    bool moves;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of raw bytes.
void PrintTo(const ApproachCase& c, std::ostream* os) {
    *os << c.name;
}

class FlyingEnemyApproach : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(FlyingEnemyApproach, MovesOnlyBehindTheCharactersBack) {
    const ApproachCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Target(0, 0, c.facing), Flyer(c.dx, c.dy)}));
    h.Frames(1);
    engine::GameObject* flyer = h.Find("Flyer");
    const engine::Vec3 before = flyer->transform().position();
    h.Seconds(0.5);
    const engine::Vec3 after = flyer->transform().position();
    if (c.moves) {
        // With the character at the origin, the length of the position is the distance to it,
        // about 4.12 from (-4, 1). Half a second at 2 units per second squared covers some 0.25,
        // well over the 0.1 asked for.
        EXPECT_LT(after.Length(), before.Length() - 0.1f);
    } else {
        EXPECT_EQ(after, before);
        EXPECT_FLOAT_EQ(flyer->GetComponent<FlyingEnemy>()->Speed(), 0);
    }
}

// The last two cases have dx 0, with one facing each way: level with the character counts as not
// behind it.
INSTANTIATE_TEST_SUITE_P(Cases, FlyingEnemyApproach,
                         ::testing::Values(ApproachCase{"BehindARightFacer", 1, -4, 1, true},
                                           ApproachCase{"InFrontOfARightFacer", 1, 4, 1, false},
                                           ApproachCase{"BehindALeftFacer", -1, 4, 1, true},
                                           ApproachCase{"InFrontOfALeftFacer", -1, -4, 1, false},
                                           ApproachCase{"RightAbove", 1, 0, 3, false},
                                           ApproachCase{"RightBelow", -1, 0, -3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// It accelerates from a standstill, tops out at maxSpeed, halts at once when looked at and
// starts from nothing again when the back is turned once more.
TEST(FlyingEnemy, AcceleratesHaltsWhenFacedAndStartsAgainFromZero) {
    Harness h;
    // Starting 40 units away leaves room for the whole run, so the flyer never reaches or passes
    // the character.
    h.LoadText(Scene({Target(0, 0, 1), Flyer(-40, 0)}));
    h.Frames(1);
    engine::GameObject* flyer = h.Find("Flyer");
    auto* enemy = flyer->GetComponent<FlyingEnemy>();
    const float x0 = flyer->transform().position().x;
    h.Seconds(1);
    EXPECT_NEAR(enemy->Speed(), 2, 0.05);
    EXPECT_NEAR(flyer->transform().position().x - x0, 1, 0.1) << "half of 2 units per second squared";
    h.Seconds(2);
    // Three seconds at 2 units per second squared would give about 6, so the speed has met its cap
    // by now.
    EXPECT_FLOAT_EQ(enemy->Speed(), enemy->maxSpeed);

    h.Find("Target")->transform().SetLocalScale({-1, 1, 1});
    h.Frames(1);
    EXPECT_FLOAT_EQ(enemy->Speed(), 0);
    const engine::Vec3 held = flyer->transform().position();
    h.Seconds(0.5);
    EXPECT_EQ(flyer->transform().position(), held);

    h.Find("Target")->transform().SetLocalScale({1, 1, 1});
    h.Seconds(0.5);
    // Half a second from zero gives 1; a speed remembered from before the halt would show here as
    // a larger value.
    EXPECT_NEAR(enemy->Speed(), 1, 0.05);
}

struct FacingCase {
    const char* name;
    float dx;
    float expectedScaleX;
};

void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.name;
}

class FlyingEnemyFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(FlyingEnemyFacing, AlwaysFacesTheCharacterAndLeftWhenLevel) {
    const FacingCase& c = GetParam();
    Harness h;
    // The character faces the flyer or is level with it, so the flyer stays where it is.
    h.LoadText(Scene({Target(0, 0, c.dx > 0 ? 1 : -1), Flyer(c.dx, 3, 1.5f)}));
    h.Frames(2);
    EXPECT_EQ(h.Find("Flyer")->transform().localScale(), engine::Vec3(c.expectedScaleX, 1.5f, 1));
}

// A positive x scale faces right. The level case fixes the tie at dx 0: the flyer turns left.
INSTANTIATE_TEST_SUITE_P(Cases, FlyingEnemyFacing,
                         ::testing::Values(FacingCase{"CharacterToItsRight", -4, 1.5f},
                                           FacingCase{"CharacterToItsLeft", 4, -1.5f},
                                           FacingCase{"Level", 0, -1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlyingEnemy, TemplateKillsTheCharacterWhoseBackIsTurned) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0), Flyer(-3, 1.5f)}));
    ASSERT_TRUE(RunUntil(h, 4, [&] { return Died(h); }));
}

}  // namespace
