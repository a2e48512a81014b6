/*
 * Drives the hopper template on small floors and ledges and checks the two conditions of a hop:
 * its countdown has run out and it is grounded. The countdown runs while the character is in
 * range, in the air as well, and is refilled at the hop. Being grounded depends on the tag of what
 * the hopper touches. Tests time hops through RunUntilHop, which watches the body's upward speed,
 * and keep the character far away when no hop is wanted.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Animation/Animator.h"
#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/JumperEnemy.h"
#include "Game/Scripts/Global/SoundManager.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::JumperEnemy;
using fakeout::test::Harness;

namespace {

// The components text replaces fields of the template's root components, such as jumpInterval or
// gravityScale; empty leaves the template as it is.
std::string Hopper(float x, float y, const std::string& components = "") {
    return Instance("JumperEnemy.json", "Hopper", x, y, components);
}

struct Parts {
    JumperEnemy* enemy;
    engine::Rigidbody2D* rb;
    engine::Animator* anim;
};

// Needs a loaded scene with an object named Hopper; the pointers belong to that scene.
Parts Get(Harness& h) {
    engine::GameObject* o = h.Find("Hopper");
    return {o->GetComponent<JumperEnemy>(), o->GetComponent<engine::Rigidbody2D>(),
            o->GetComponent<engine::Animator>()};
}

// Runs until the hopper leaves the ground upwards; the game time then, or -1.
double RunUntilHop(Harness& h, const Parts& p, double limit) {
    // A speed above 5 rules out resting and falling. Call this again only after the last hop has
    // slowed or landed, or it reports that same hop at once. Callers check for -1 before using the
    // time.
    if (!RunUntil(h, limit, [&] { return p.rb->velocity().y > 5; })) return -1;
    return h.rt().time().time;
}

TEST(JumperEnemy, HopsTowardALevelCharacterEveryIntervalWithItsSound) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 10), Target(-3, 0.4f), Hopper(0, 0.4f)}));
    h.Frames(1);
    const double start = h.rt().time().time;
    Parts p = Get(h);
    double hop = RunUntilHop(h, p, 3);
    ASSERT_GE(hop, 0);
    // A hop is noticed at a frame boundary, so the time may be off by a frame or so.
    EXPECT_NEAR(hop - start, 2.0, 0.04);
    EXPECT_NEAR(p.rb->velocity().x, -2, 1e-3) << "full speed toward a character level with it";
    // Already refilled in the frame of the hop, which is why the next interval counts from
    // take-off.
    EXPECT_FLOAT_EQ(p.enemy->Countdown(), 2);
    bool sounded = false;
    for (const auto& s : fakeout::SoundManager::Instance->Pool())
        if (s && s->isPlaying() && s->clip.path == "Sounds/bounce.wav") sounded = true;
    EXPECT_TRUE(sounded);
    // Gives the body time to break contact with the floor before it is expected to be off the
    // ground.
    h.Frames(3);
    EXPECT_FALSE(p.enemy->Grounded());
    EXPECT_TRUE(p.anim->GetBool("Jump"));
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return p.enemy->Grounded(); }));
    EXPECT_FALSE(p.anim->GetBool("Jump"));
    // The next hop is one interval after the last, not after the landing.
    double next = RunUntilHop(h, p, 3);
    // The flight is part of the 2 seconds; counting from the landing would make this gap longer by
    // the time in the air.
    EXPECT_NEAR(next - hop, 2.0, 0.04);
}

TEST(JumperEnemy, OutOfRangeTheCountdownStandsStill) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -20, 20), Target(-8, 0.4f), Hopper(0, 0.4f)}));
    h.Seconds(3);
    Parts p = Get(h);
    // Three seconds exceed the 2-second interval, so a countdown that ran out of range would have
    // moved or brought a hop.
    EXPECT_FLOAT_EQ(p.enemy->Countdown(), 2);
    EXPECT_NEAR(p.rb->velocity().y, 0, 1e-3);
    // From 8 units away to 3: the countdown starts here with its full 2 seconds.
    Teleport(*h.Find("Target"), {-3, 0.4f});
    const double inRange = h.rt().time().time;
    double hop = RunUntilHop(h, p, 3);
    ASSERT_GE(hop, 0);
    EXPECT_NEAR(hop - inRange, 2.0, 0.04);
}

struct StraightCase {
    const char* name;
    float targetY;
    float hopperY;
};

void PrintTo(const StraightCase& c, std::ostream* os) {
    *os << c.name;
}

class JumperEnemyStraight : public ::testing::TestWithParam<StraightCase> {};

TEST_P(JumperEnemyStraight, ACharacterRightAboveOrBelowMakesItHopStraightUp) {
    const StraightCase& c = GetParam();
    Harness h;
    // The hopper stands on a ledge whose top is at hopperY - 0.4.
    h.LoadText(Scene(
        {Block("Ledge", "Ground", 0, c.hopperY - 0.9f, 4, 1), Target(0, c.targetY), Hopper(0, c.hopperY)}));
    Parts p = Get(h);
    ASSERT_GE(RunUntilHop(h, p, 3), 0);
    EXPECT_NEAR(p.rb->velocity().x, 0, 1e-4);
    // Read in the frame the hop is seen, the upward speed is still exactly jumpForce.
    EXPECT_FLOAT_EQ(p.rb->velocity().y, p.enemy->jumpForce);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumperEnemyStraight,
                         ::testing::Values(StraightCase{"Above", 3.5f, 0.4f},
                                           StraightCase{"Below", 0.4f, 3.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Time up while it falls: the hop comes in its first grounded frame, and the countdown had run
// on below zero meanwhile.
TEST(JumperEnemy, TimeUpInTheAirHopsAtTheFirstGroundedFrame) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -10, 10), Target(-3, 0.4f),
                      Hopper(0, 2.5f, R"({"type": "JumperEnemy", "jumpInterval": 0.2})")}));
    h.Frames(1);
    const double start = h.rt().time().time;
    Parts p = Get(h);
    h.Seconds(0.3);
    // About 0.2 - 0.3 = -0.1: the countdown passes zero without a hop because nothing grounds it
    // yet.
    EXPECT_LT(p.enemy->Countdown(), 0);
    EXPECT_FALSE(p.enemy->Grounded());
    double hop = RunUntilHop(h, p, 1);
    ASSERT_GE(hop, 0);
    EXPECT_GT(hop - start, 0.33) << "a fall of 2.1 units takes about 0.38 s";
    // The refill sets the full interval and does not subtract the time overrun in the air.
    EXPECT_FLOAT_EQ(p.enemy->Countdown(), 0.2f);
}

struct GroundCase {
    const char* tag;
    bool ground;
};

void PrintTo(const GroundCase& c, std::ostream* os) {
    *os << c.tag;
}

class JumperEnemyGround : public ::testing::TestWithParam<GroundCase> {};

TEST_P(JumperEnemyGround, OnlyGroundBoxesAndUntaggedObjectsGroundIt) {
    const GroundCase& c = GetParam();
    Harness h;
    // The block's top is at 0 and the hopper starts 0.2 above its resting height, so it lands by
    // itself. The character at x 30 is out of range, so no hop disturbs the check.
    h.LoadText(Scene({Block("Floor", c.tag, 0, -0.5f, 6, 1), Target(30, 0), Hopper(0, 0.6f)}));
    h.Seconds(0.5);
    Parts p = Get(h);
    // Without this, a false Grounded could just mean it was still falling; here it has to come
    // from the tag.
    EXPECT_NEAR(p.rb->velocity().y, 0, 1e-3) << "it rests on the block";
    EXPECT_EQ(p.enemy->Grounded(), c.ground);
}

// IceGround is refused although its name contains Ground, so the whole tag counts.
INSTANTIATE_TEST_SUITE_P(Cases, JumperEnemyGround,
                         ::testing::Values(GroundCase{"Ground", true}, GroundCase{"Box", true},
                                           GroundCase{"Untagged", true}, GroundCase{"IceGround", false},
                                           GroundCase{"Enemy", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// A trigger area of ground counts too: inside an untagged trigger it is grounded in mid-air.
TEST(JumperEnemy, AnUntaggedTriggerAreaGroundsItUntilItLeaves) {
    Harness h;
    // The trigger spans x -1 to 1 and cannot hold the hopper up, so gravity is switched off to
    // keep it inside.
    h.LoadText(Scene({Block("Mist", "Untagged", 0, 3, 2, 2, true), Target(30, 0),
                      Hopper(0, 3, R"({"type": "Rigidbody2D", "gravityScale": 0})")}));
    h.Frames(3);
    Parts p = Get(h);
    EXPECT_TRUE(p.enemy->Grounded());
    // At x 5 it is clear of the trigger, and leaving must clear the grounded state even though it
    // never hopped.
    Teleport(*h.Find("Hopper"), {5, 3});
    h.Frames(3);
    EXPECT_FALSE(p.enemy->Grounded());
    EXPECT_TRUE(p.anim->GetBool("Jump"));
}

}  // namespace
