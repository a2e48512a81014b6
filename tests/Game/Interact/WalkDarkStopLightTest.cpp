/*
 * Runs the light component in small scenes and reads the light's intensity after each change of
 * input: 0 while the axis is held, 1 while it is idle. A falling character shows that the input
 * decides and not the movement. The last cases take away the inputs or the light, and expect one
 * error and a light left as authored.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The authored 0.5 is neither the dark nor the lit value, so it shows whether the component has
// touched the light.
std::string DarkLight(bool light = true) {
    return R"({"name": "DarkLight", "position": [0, 3], "components": [)" +
           std::string(light ? R"({"type": "Light2D", "intensity": 0.5}, )" : "") +
           R"({"type": "WalkDarkStopLight"}]})";
}

float Intensity(Harness& h) {
    return h.Find("DarkLight")->GetComponent<engine::Light2D>()->intensity;
}

// Dark while steered, lit while the input is idle; no fading in between.
TEST(WalkDarkStopLight, JumpsBetweenDarkAndLitWithTheInput) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 10), Player(0, 0), DarkLight()}));
    h.Frames(1);
    EXPECT_EQ(Intensity(h), 1.0f);
    Character hero(h);
    // A weak -0.3 must darken the light as fully as 1, within the single frame that follows.
    for (float axis : {1.0f, 0.0f, -0.3f, 0.0f}) {
        hero.Hold(axis);
        h.Frames(1);
        EXPECT_EQ(Intensity(h), axis != 0 ? 0.0f : 1.0f) << "input " << axis;
    }
}

TEST(WalkDarkStopLight, AFallingCharacterWithoutInputKeepsItLit) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 10), Player(0, 6), DarkLight()}));
    Character hero(h);
    for (int i = 0; i < 30; ++i) {
        h.Frames(1);
        ASSERT_EQ(Intensity(h), 1.0f);
    }
    // Guards the test itself: had the character landed early, the loop would not have covered a
    // fall.
    EXPECT_LT(hero.velocity().y, -1) << "still falling";
}

struct MissingCase {
    const char* what;
    bool character;
    bool light;
    const char* error;
};

class WalkDarkStopLightMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(WalkDarkStopLightMissing, ReportsItAndStaysPassive) {
    const MissingCase& c = GetParam();
    Harness h;
    h.LoadText(
        Scene({Services(), Floor("Floor", -10, 10), c.character ? Player(0, 0) : "", DarkLight(c.light)}));
    // Steering would turn a working light dark, so an unchanged intensity below shows that the
    // component does nothing.
    if (c.character) Character(h).Hold(1);
    h.Frames(10);
    EXPECT_TRUE(h.log().Contains(c.error, engine::LogLevel::Error)) << c.what;
    // Ten frames have run, so a count of one means the error is not repeated on each frame.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    if (c.light) {
        EXPECT_EQ(Intensity(h), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, WalkDarkStopLightMissing,
    ::testing::Values(MissingCase{"NoInputs", false, true,
                                  "PlayerInputs not found. Make sure it's tagged correctly."},
                      MissingCase{"NoLight", true, false, "belongs on the object that carries the 2D light"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
