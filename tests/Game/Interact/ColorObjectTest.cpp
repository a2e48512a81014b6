/*
 * Checks that a ColorObject's collider is enabled only while the character's active colour equals
 * the tile's own, and that its sprite takes its tint from the character's colour list. Colored
 * builds a tile with a floor below it, and the caller supplies the character with the colour
 * settings the case needs. The parameterised test lets the character drop onto the tile, while
 * another changes the colour during play by jumping.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/ColorObject.h"

using fakeout::ColorType;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A colour platform with its top at y = 0 over a floor far below, and the character.
std::string Colored(const std::string& color, const std::string& player) {
    // The tile is 0.5 high and centred at -0.25, which puts its top at 0. `color` is a ColorType
    // name and `player` is the complete character object.
    return Scene({Services(),
                  R"({"name": "Tile", "tag": "Ground", "position": [0, -0.25], "components": [
        {"type": "BoxCollider2D", "size": [4, 0.5]},
        {"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "ColorObject", "colorType": ")" +
                      color + R"("}]})",
                  Block("Below", "Ground", 0, -6.5f, 20, 1), player});
}

// One pairing of tile and character colour, and whether the tile should carry the character.
struct StandCase {
    const char* tile;
    const char* character;
    bool stands;
};

// Holds no state; it exists so that the test can read its StandCase through GetParam.
class ColorObjectStanding : public ::testing::TestWithParam<StandCase> {};

TEST_P(ColorObjectStanding, SolidOnlyForTheCharactersOwnColour) {
    const StandCase& c = GetParam();
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(
        Colored(c.tile, Player(0, 1,
                               std::string(R"({"type": "PlayerJumpController", "activeColorType": ")") +
                                   c.character + R"("})")));
    Character hero(h);
    // Long enough for both outcomes: landing on the tile, or dropping past y = -3.
    h.Seconds(1);
    EXPECT_EQ(h.Find("Tile")->GetComponent<engine::Collider2D>()->enabled(), c.stands);
    // The collider flag alone would not prove the effect, so the position is checked too. A
    // character standing on a surface at 0 has its centre at 0.5.
    if (c.stands)
        EXPECT_NEAR(hero.position().y, 0.5f, 0.02f);
    else
        EXPECT_LT(hero.position().y, -3) << "drawn, but passable";
}

INSTANTIATE_TEST_SUITE_P(Colours, ColorObjectStanding,
                         ::testing::Values(StandCase{"Red", "Red", true}, StandCase{"Blue", "Blue", true},
                                           StandCase{"Yellow", "Yellow", true},
                                           StandCase{"Blue", "Red", false},
                                           StandCase{"Green", "Yellow", false}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters and digits, for
                             // example "BlueUnderRed" for a blue tile and a red character.
                             return std::string(info.param.tile) + "Under" + info.param.character;
                         });

TEST(ColorObject, TakesItsTintFromTheCharactersColourList) {
    Harness h;
    // At x = -6 the character is clear of the tile, which spans -2 to 2.
    h.LoadText(Colored("Blue", Player(-6, 0)));
    h.Frames(1);
    auto* jump = Character(h).jump();
    const engine::Color tint = h.Find("Tile")->GetComponent<engine::SpriteRenderer>()->color;
    // Compares with the character's own entry instead of a fixed colour, so changing the default
    // list does not break the test.
    EXPECT_EQ(tint, jump->colors[static_cast<size_t>(ColorType::Blue)]);
}

TEST(ColorObject, TurnsSolidInTheFrameTheColourChangesEvenWithTheCharacterInside) {
    Harness h;
    h.SetFrameTime(0.02);
    // Colour mode on: the character starts red, standing on the floor inside a green tile.
    std::string scene = Scene({Services(), Floor("Floor", -6, 6),
                               R"({"name": "Tile", "position": [0, 0.5], "components": [
        {"type": "BoxCollider2D", "size": [2, 2]}, {"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "ColorObject", "colorType": "Green"}]})",
                               Player(0, 0, R"({"type": "PlayerJumpController", "colorActive": true})")});
    h.LoadText(scene);
    Character hero(h);
    auto* tile = h.Find("Tile")->GetComponent<engine::Collider2D>();
    h.Seconds(0.5);
    ASSERT_EQ(hero.jump()->activeColorType, ColorType::Red);
    EXPECT_FALSE(tile->enabled());
    hero.PressJump();
    // Each jump moves the colour on, here from red to green. RunUntil stops once the condition
    // holds and no frame runs before the next check, so the collider must have switched in that
    // same frame.
    ASSERT_TRUE(RunUntil(h, 0.5, [&] { return hero.jump()->activeColorType == ColorType::Green; }));
    EXPECT_TRUE(tile->enabled()) << "switched on in the same frame";
    // Released first so that the next call counts as a new press, which takes the colour from
    // green to blue and makes the tile passable again.
    hero.ReleaseJump();
    hero.PressJump();
    ASSERT_TRUE(RunUntil(h, 0.5, [&] { return hero.jump()->activeColorType == ColorType::Blue; }));
    EXPECT_FALSE(tile->enabled());
}

// Yellow is index 3, but the list has a single entry. The sprite keeps its white, the error names
// the index, and the collider is still switched off because the character is not yellow.
TEST(ColorObject, AColourWithoutAnEntryKeepsTheTintAndSaysSo) {
    Harness h;
    h.LoadText(
        Colored("Yellow", Player(-6, 0, R"({"type": "PlayerJumpController", "colors": ["#ff0000"]})")));
    h.Frames(2);
    EXPECT_EQ(h.Find("Tile")->GetComponent<engine::SpriteRenderer>()->color, engine::Color::White());
    EXPECT_TRUE(h.log().Contains("no entry 3", engine::LogLevel::Error));
    EXPECT_FALSE(h.Find("Tile")->GetComponent<engine::Collider2D>()->enabled()) << "still follows the colour";
}

}  // namespace
