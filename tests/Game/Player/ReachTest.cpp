// The character's reach, measured on real physics. The level guide and the level rules use
// these figures: a change of the body, the feet or the jump that moves them shows here first.
// FAKEOUT_REACH_OUT=FILE writes the figures as a small table for the level guide.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Game/Player/Reach.h"

using namespace fakeout::test::scenes;

namespace {

struct ReachCase {
    const char* what;
    const char* jumpFields;
    float apexLow, apexHigh;      // feet apex, units above the take-off floor
    float lengthLow, lengthHigh;  // take-off to landing at full run speed
};

TEST(Reach, JumpApexAndLengthAtFullRunSpeed) {
    // A plain jump: 10 units/s up against three times gravity. The colour jump: 25 units/s
    // against its own gravity and drag.
    const ReachCase cases[] = {{"plain jump", "", 1.5f, 1.75f, 3.2f, 3.6f},
                               {"colour jump", "\"colorActive\": true", 1.8f, 2.1f, 5.5f, 6.2f}};
    std::string table =
        "| jump | feet apex | top of the body | length at full run speed |\n|---|---|---|---|\n";
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Reach r = MeasureReach(c.jumpFields);
        EXPECT_NEAR(r.runSpeed, 5, 0.01f);
        EXPECT_GE(r.apex, c.apexLow);
        EXPECT_LE(r.apex, c.apexHigh);
        EXPECT_GE(r.length, c.lengthLow);
        EXPECT_LE(r.length, c.lengthHigh);
        char line[200];
        std::snprintf(line, sizeof line, "| %s | %.2f | %.2f | %.2f |\n", c.what, r.apex, r.headApex,
                      r.length);
        table += line;
    }
    if (const char* out = std::getenv("FAKEOUT_REACH_OUT"); out && *out) {
        if (FILE* f = std::fopen(out, "w")) {
            std::fputs(table.c_str(), f);
            std::fclose(f);
        }
    }
}

}  // namespace
