// The character's reach on the real character template and real physics: how high and how far
// it jumps. The level guide (docs/levels.md) quotes these figures; a change to the character
// that moves them fails here, so the guide and the levels are looked at again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

struct Reach {
    float apexFeet = 0;  // highest point of the feet above the floor
    float apexTop = 0;   // highest point of the body's top above the floor
    float length = 0;    // from take-off to landing on the same floor
};

// Runs (or stands), jumps with the button held, and measures the arc until it lands again.
Reach Measure(bool run, const std::string& jumpFields) {
    Harness h;
    const std::string jump =
        jumpFields.empty() ? "" : R"({"type": "PlayerJumpController", )" + jumpFields + "}";
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 80), Player(0, 0, jump)}));
    h.Frames(10);
    Character hero(h);
    if (run) {
        hero.Hold(1);
        h.Seconds(1.5);  // full run speed well before the jump
    }
    const float floorRoot = hero.position().y;
    const float takeOff = hero.position().x;
    hero.PressJump();
    Reach r;
    bool left = false;
    for (int frame = 0; frame < 600; ++frame) {
        h.Frames(1);
        const float rise = hero.position().y - floorRoot;
        r.apexFeet = std::max(r.apexFeet, rise);
        if (rise > 0.05f) left = true;
        if (left && rise < 0.01f) break;
    }
    hero.ReleaseJump();
    // Feet at the root minus 0.5 (bottom of the ground sensor), the body's top at the root plus 0.5.
    r.apexTop = r.apexFeet + 1.0f;
    r.length = hero.position().x - takeOff;
    return r;
}

struct ReachCase {
    const char* name;
    bool run;
    const char* jumpFields;
    float apexFeet, length;  // the figures of the level guide
};

class CharacterReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(CharacterReach, MatchesTheLevelGuide) {
    const ReachCase& c = GetParam();
    const Reach r = Measure(c.run, c.jumpFields);
    std::printf("%s: apex of the feet %.2f, top of the body %.2f, length %.2f\n", c.name, r.apexFeet,
                r.apexTop, r.length);
    EXPECT_NEAR(r.apexFeet, c.apexFeet, 0.1f);
    EXPECT_NEAR(r.length, c.length, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, CharacterReach,
    ::testing::Values(ReachCase{"StandingJump", false, "", 1.6f, 0},
                      ReachCase{"RunningJump", true, "", 1.6f, 3.4f},
                      ReachCase{"StandingColourJump", false, R"("colorActive": true)", 1.94f, 0},
                      ReachCase{"RunningColourJump", true, R"("colorActive": true)", 1.94f, 5.83f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
