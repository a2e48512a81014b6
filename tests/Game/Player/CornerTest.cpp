// The character at corners, on real physics: a jump at a ledge or across a gap never ends
// hanging in the air against the corner, and a walk goes over seams and small steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Feet of the character (its root stands half a unit above them).
float Feet(const Character& hero) {
    return hero.position().y - 0.5f;
}

// Holds right and jumps once when the character passes jumpX; then keeps holding right.
// True when the character hangs: above every floor it could stand on, at rest vertically
// for a quarter of a second.
struct Outcome {
    bool hung = false;
    float x = 0, feet = 0;
};

Outcome JumpRun(Harness& h, float jumpX, const std::vector<float>& standHeights, double seconds = 2.5) {
    Character hero(h);
    h.Frames(2);
    hero.Hold(1);
    bool jumped = false;
    int still = 0;
    Outcome out;
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        if (!jumped && hero.position().x > jumpX) {
            hero.PressJump();
            jumped = true;
        } else if (jumped) {
            hero.ReleaseJump();
        }
        h.Frames(1);
        const float feet = Feet(hero);
        bool standing = false;
        for (float s : standHeights) standing = standing || std::abs(feet - s) < 0.06f;
        still = (!standing && std::abs(hero.velocity().y) < 0.05f) ? still + 1 : 0;
        if (still > 15) out.hung = true;
    }
    out.x = hero.position().x;
    out.feet = Feet(hero);
    return out;
}

// A wall of the given height whose face is at x = 2.
std::string LedgeScene(float height) {
    return Scene({Services(), DeathRoad(), Floor("Floor", -10, 30),
                  Block("Ledge", "Ground", 7, height / 2, 10, height), Player(-1, 0)});
}

// A gap from x = 2 to x = 2 + width over a pit floor 3 below.
std::string GapScene(float width) {
    return Scene({Services(), DeathRoad(), Floor("Near", -10, 2), Floor("Far", 2 + width, 30),
                  Block("Pit", "Ground", 5, -3.5f, 40, 1), Player(-1, 0)});
}

struct CornerCase {
    const char* what;
    float size;  // ledge height or gap width
    bool gap;
};

TEST(Corners, NoJumpEndsHangingAtALedgeOrAGap) {
    const CornerCase cases[] = {{"ledge", 1.2f, false},
                                {"ledge", 0.9f, false},
                                {"ledge", 1.5f, false},
                                {"gap", 2.5f, true},
                                {"gap", 3.5f, true}};
    std::string hangs;
    int runs = 0;
    for (const CornerCase& c : cases) {
        // Take-offs from 2.6 to 0 units before the corner.
        for (int i = 0; i < 52; ++i) {
            const float jumpX = 2 - 2.6f + 0.05f * static_cast<float>(i);
            Harness h;
            h.LoadText(c.gap ? GapScene(c.size) : LedgeScene(c.size));
            const std::vector<float> stand =
                c.gap ? std::vector<float>{0, -3} : std::vector<float>{0, c.size};
            Outcome o = JumpRun(h, jumpX, stand);
            ++runs;
            if (o.hung)
                hangs += std::string(c.what) + " " + std::to_string(c.size) + ", jump at x " +
                         std::to_string(jumpX) + ": ends at x " + std::to_string(o.x) + " feet " +
                         std::to_string(o.feet) + "\n";
        }
    }
    EXPECT_EQ(hangs, "") << "hanging runs of " << runs;
}

struct StepCase {
    float rise;  // height of the step up; 0 is a seam between two floor pieces
};

TEST(Corners, AWalkGoesOverSeamsAndSmallSteps) {
    for (float rise : {0.0f, 0.01f, 0.02f, 0.03f, 0.05f}) {
        SCOPED_TRACE("step " + std::to_string(rise));
        Harness h;
        h.LoadText(Scene({Services(), DeathRoad(), Floor("Near", -10, 2),
                          Block("Far", "Ground", 16, -0.5f + rise, 28, 1), Player(-1, 0)}));
        Character hero(h);
        h.Frames(2);
        hero.Hold(1);
        h.Seconds(2);
        EXPECT_GT(hero.position().x, 5.0f) << "the walk went on past the step";
        EXPECT_NEAR(Feet(hero), rise, 0.06f);
    }
}

// Walking back down a step and over it again, both ways.
TEST(Corners, AWalkGoesOverASmallStepLeftward) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Block("Near", "Ground", -6, -0.45f, 16, 1),
                      Floor("Far", 2, 30), Player(6, 0)}));
    Character hero(h);
    h.Frames(2);
    hero.Hold(-1);
    h.Seconds(2);
    EXPECT_LT(hero.position().x, -1.0f);
}

}  // namespace
