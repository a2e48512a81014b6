/*
 * Checks how the narrator paces, runs from a character that touches it and takes up pacing again
 * where it landed. Each test loads a scene built from text, steps the harness by frames or seconds
 * and compares the narrator's position with the one expected at that moment. The flight tests park
 * the toucher at x = -20, out of reach, and teleport it beside the narrator, so the side of the
 * contact is the test's choice. Fleeing() then marks the start and the end of the flight.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/NarratorController.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::NarratorController;
using fakeout::test::Harness;

namespace {

// The fields text goes inside the component object right after its type, so it has to be empty or
// begin with a comma, as kStandStill does.
std::string Narrator(float x, float y, const std::string& fields = "") {
    return Instance("Narrator.json", "Narrator", x, y, R"({"type": "NarratorController")" + fields + "}");
}

// A narrator that does not pace stays exactly where the test put the character beside it.
const char* kStandStill = R"(, "patrolDistance": 0)";

TEST(NarratorController, PacesToTheRightOfItsStartAndBack) {
    Harness h;
    h.LoadText(Scene({Narrator(1, 1)}));
    h.Frames(1);
    engine::Transform& t = h.Find("Narrator")->transform();
    // The times are points on the scene clock and each step runs only the time still missing, so
    // rounding to whole frames does not add up. From x = 1 it is 2 units out at 1 s and home again
    // at 2 s.
    for (auto [at, x] : {std::pair{0.5, 2.0f}, {1.0, 3.0f}, {1.5, 2.0f}, {2.0, 1.0f}, {2.5, 2.0f}}) {
        h.Seconds(at - h.rt().time().time);
        EXPECT_NEAR(t.position().x, x, 0.06) << "at " << at << " s";
        EXPECT_FLOAT_EQ(t.position().y, 1);
    }
}

struct FleeCase {
    const char* name;
    float touchAt;  // the character's x relative to the narrator's
    float expectedMove;
};

void PrintTo(const FleeCase& c, std::ostream* os) {
    *os << c.name;
}

class NarratorFlee : public ::testing::TestWithParam<FleeCase> {};

TEST_P(NarratorFlee, RunsStraightAwayRightOnATieAtItsOwnHeight) {
    const FleeCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Toucher(-20, 1), Narrator(0, 1, kStandStill)}));
    h.Frames(2);
    engine::GameObject* narrator = h.Find("Narrator");
    narrator->transform().SetPosition(engine::Vec3(0, 1, 3));  // depth is not kept
    auto* n = narrator->GetComponent<NarratorController>();
    Teleport(*h.Find("Toucher"), {c.touchAt, 1});
    ASSERT_TRUE(RunUntil(h, 0.2, [&] { return n->Fleeing(); }));
    EXPECT_EQ(n->player.Get(), h.Find("Toucher"));
    const double fled = h.rt().time().time;
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return !n->Fleeing(); }));
    EXPECT_NEAR(h.rt().time().time - fled, 1.0, 0.05) << "5 units at 5 units per second";
    EXPECT_EQ(narrator->transform().position(), engine::Vec3(c.expectedMove, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, NarratorFlee,
                         ::testing::Values(FleeCase{"Tie", 0, 5}, FleeCase{"FromTheLeft", -0.5f, 5},
                                           FleeCase{"FromTheRight", 0.5f, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Touches during the flight do nothing; after landing it paces from where it landed.
TEST(NarratorController, IgnoresTouchesInFlightThenPacesFromTheLanding) {
    Harness h;
    h.LoadText(Scene({Toucher(-20, 1), Narrator(0, 1)}));
    h.Seconds(0.3);
    engine::GameObject* narrator = h.Find("Narrator");
    engine::GameObject* toucher = h.Find("Toucher");
    auto* n = narrator->GetComponent<NarratorController>();
    Teleport(*toucher, {narrator->transform().position().x - 0.3f, 1});
    ASSERT_TRUE(RunUntil(h, 0.2, [&] { return n->Fleeing(); }));
    const float x0 = narrator->transform().position().x;
    h.Seconds(0.3);
    // With an out-sine over 1 s, 0.3 s gives 5 * sin(27 degrees), about 2.27 units, where an even
    // speed would give only 1.5.
    EXPECT_GT(narrator->transform().position().x, x0 + 2.0f) << "out-sine: most of the way early";
    // Touched from its right: it would turn and run left if this counted.
    Teleport(*toucher, {narrator->transform().position().x + 0.3f, 1});
    h.Seconds(0.1);
    Teleport(*toucher, {-20, 1});
    ASSERT_TRUE(RunUntil(h, 1, [&] { return !n->Fleeing(); }));
    const engine::Vec3 landed = narrator->transform().position();
    EXPECT_GT(landed.x, x0 + 4.5f);

    // Timed from the landing, the pace matches the first test: 1 unit out at 0.5 s, 2 at 1 s, back
    // at 2 s.
    const double t0 = h.rt().time().time;
    h.Seconds(0.5);
    EXPECT_NEAR(narrator->transform().position().x, landed.x + 1, 0.06);
    h.Seconds(t0 + 1.0 - h.rt().time().time);
    EXPECT_NEAR(narrator->transform().position().x, landed.x + 2, 0.06);
    h.Seconds(t0 + 2.0 - h.rt().time().time);
    EXPECT_NEAR(narrator->transform().position().x, landed.x, 0.06);
}

}  // namespace
