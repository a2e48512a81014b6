/*
 * Checks the patroller's cycle: it walks to one end, stands there for 2 seconds, turns and walks
 * to the other. Walker() builds the scene text with the two end markers, Get() collects the
 * components the tests read, and RunUntilWaiting() steps the clock to the next change between
 * walking and standing. The new facing shows as soon as a pause ends, while the new speed is read
 * one frame later. Further tests cover a start at an end, a switch-off during a pause, bad markers
 * and the lethal template.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Animation/Animator.h"
#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/WalkEnmy.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::WalkEnmy;
using fakeout::test::Harness;

namespace {

// The patroller template at (x, y) with its ends at the given world x positions.
std::string Walker(float x, float y, float rightEnd, float leftEnd, const std::string& components = "") {
    // Marker positions are relative to the walker, so its own x is taken off: for a walker at 3
    // with ends at 3 and -3 they are written as 0 and -6.
    return Instance("WalkEnemy.json", "Walker", x, y, components,
                    R"("PatrolDots/RightEnd": {"position": [)" + Num(rightEnd - x) +
                        R"(, 0]}, "PatrolDots/LeftEnd": {"position": [)" + Num(leftEnd - x) + ", 0]}");
}

struct Parts {
    WalkEnmy* walker;
    engine::Rigidbody2D* rb;
    engine::Animator* anim;
};

Parts Get(Harness& h) {
    engine::GameObject* o = h.Find("Walker");
    return {o->GetComponent<WalkEnmy>(), o->GetComponent<engine::Rigidbody2D>(),
            o->GetComponent<engine::Animator>()};
}

// Returns the time that passed, about limit if the state never came, so a caller has to check the
// result or the state itself.
double RunUntilWaiting(Harness& h, WalkEnmy* w, bool waiting, double limit) {
    const double t0 = h.rt().time().time;
    RunUntil(h, limit, [&] { return w->Waiting() == waiting; });
    return h.rt().time().time - t0;
}

TEST(WalkEnmy, WalksToEachEndStandsThereAndTurns) {
    Harness h;
    // Dropped from above: it falls while it walks.
    h.LoadText(Scene({Floor("Floor", -10, 10), Walker(0, 2, 2, -2)}));
    h.Frames(1);
    const double start = h.rt().time().time;
    Parts p = Get(h);
    EXPECT_FALSE(p.walker->Waiting());
    EXPECT_FLOAT_EQ(p.rb->velocity().x, 2);
    EXPECT_TRUE(p.anim->GetBool("Walk"));
    h.Seconds(0.25);
    EXPECT_LT(p.rb->velocity().y, -1) << "gravity acts while it walks";
    EXPECT_FLOAT_EQ(p.rb->velocity().x, 2);

    RunUntilWaiting(h, p.walker, true, 3);
    EXPECT_NEAR(h.rt().time().time - start, 1.0, 0.05) << "2 units at 2 units per second";
    EXPECT_GE(h.Find("Walker")->transform().position().x, 2.0f);
    EXPECT_EQ(p.rb->velocity(), engine::Vec2(0, 0));
    EXPECT_FALSE(p.anim->GetBool("Walk"));

    double stood = RunUntilWaiting(h, p.walker, false, 3);
    EXPECT_NEAR(stood, 2.0, 0.03);
    EXPECT_FLOAT_EQ(h.Find("Walker")->transform().localScale().x, -1);
    h.Frames(1);
    EXPECT_FLOAT_EQ(p.rb->velocity().x, -2);
    EXPECT_TRUE(p.anim->GetBool("Walk"));

    // The way back is 4 units at 2 units per second, about 2 s, so the limit of 3 s leaves room.
    RunUntilWaiting(h, p.walker, true, 3);
    EXPECT_LE(h.Find("Walker")->transform().position().x, -2.0f);
    RunUntilWaiting(h, p.walker, false, 3);
    EXPECT_FLOAT_EQ(h.Find("Walker")->transform().localScale().x, 1);
    EXPECT_TRUE(p.walker->WalkingRight());
}

struct StartCase {
    const char* what;
    float rightOfMarker;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.what;
}

class WalkEnmyStart : public ::testing::TestWithParam<StartCase> {};

// Placed at or beyond its right end, it stands and turns at its very first frame. Without
// gravity nothing moves it before that frame, so "at the marker" is exact.
TEST_P(WalkEnmyStart, StandsAndTurnsAtItsFirstFrame) {
    const StartCase& c = GetParam();
    Harness h;
    h.LoadText(
        Scene({Walker(3 + c.rightOfMarker, 2, 3, -3, R"({"type": "Rigidbody2D", "gravityScale": 0})")}));
    h.Frames(1);
    Parts p = Get(h);
    EXPECT_TRUE(p.walker->Waiting()) << c.what;
    EXPECT_EQ(p.rb->velocity(), engine::Vec2(0, 0)) << c.what;
    EXPECT_FALSE(p.anim->GetBool("Walk")) << c.what;
    RunUntilWaiting(h, p.walker, false, 3);
    h.Frames(1);
    EXPECT_FALSE(p.walker->WalkingRight()) << c.what;
    EXPECT_FLOAT_EQ(p.rb->velocity().x, -2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkEnmyStart,
                         ::testing::Values(StartCase{"exactly at its right end", 0},
                                           StartCase{"right of its right end", 1.5f}),
                         [](const auto& info) {
                             // The name comes from the offset because the text in what has spaces,
                             // which GoogleTest does not accept in test names.
                             return info.param.rightOfMarker == 0 ? "AtTheEnd" : "BeyondIt";
                         });

// Switched off during a pause (which ends the pause routine) and on again, it pauses afresh
// rather than standing for good.
TEST(WalkEnmy, SwitchedOffDuringAPauseItPausesAgainWhenSwitchedOn) {
    Harness h;
    h.LoadText(Scene({Walker(3, 2, 3, -3, R"({"type": "Rigidbody2D", "gravityScale": 0})")}));
    // The walker starts exactly at its right end, so its 2 s pause begins in the first frame and
    // is about a quarter over here.
    h.Seconds(0.5);
    Parts p = Get(h);
    ASSERT_TRUE(p.walker->Waiting());
    engine::GameObject* o = h.Find("Walker");
    o->SetActive(false);
    // Longer than a whole pause: if the pause ran on while the object is off, Waiting() would be
    // false below. A full new pause then fits into the 2.2 s allowed.
    h.Seconds(3);
    o->SetActive(true);
    h.Frames(1);
    EXPECT_TRUE(p.walker->Waiting());
    ASSERT_TRUE(RunUntil(h, 2.2, [&] { return !p.walker->Waiting(); }));
    h.Frames(1);
    EXPECT_FLOAT_EQ(p.rb->velocity().x, -2);
}

struct SetupCase {
    const char* name;
    // Scene text placed as it is into the object list; the OneMarker case holds two objects, the
    // walker and the marker parent it refers to by id.
    std::string walker;
    const char* expected;
};

void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkEnmySetup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(WalkEnmySetup, BadMarkersLeaveItStandingWithOneError) {
    const SetupCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Floor("Floor", -10, 10), c.walker}));
    h.Seconds(1);
    engine::GameObject* o = h.Find("Walker");
    EXPECT_NEAR(o->transform().position().x, 0, 1e-3);
    // A single error after a whole second shows that the bad set-up is reported once, not in every
    // frame.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains(c.expected, engine::LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkEnmySetup,
    ::testing::Values(SetupCase{"NoMarkers",
                                Instance("WalkEnemy.json", "Walker", 0, 0.4f,
                                         R"({"type": "WalkEnmy", "moveTargetDots": null})"),
                                "moveTargetDots is not set"},
                      SetupCase{
                          "OneMarker",
                          R"({"name": "Walker", "position": [0, 0.4], "components": [{"type": "Rigidbody2D"},
                      {"type": "BoxCollider2D", "size": [0.8, 0.8]}, {"type": "WalkEnmy", "moveTargetDots": "#dots"}]},
                    {"name": "Dots", "id": "dots", "children": [{"name": "RightEnd", "position": [3, 0]}]})",
                          "needs two children"}),
    [](const auto& info) { return std::string(info.param.name); });

// The template is lethal through its kill component: walking into the character kills it.
TEST(WalkEnmy, TemplateKillsTheCharacterItWalksInto) {
    // The right end at 6 lies beyond the character at 3, so the walker meets it on its first leg,
    // in less than 1.5 s at 2 units per second.
    Harness h;
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(3, 0), Walker(0, 0.4f, 6, -2)}));
    ASSERT_TRUE(RunUntil(h, 3, [&] { return Died(h); }));
}

}  // namespace
