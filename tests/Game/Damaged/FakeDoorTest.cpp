/*
 * Checks that the door's sprite is hidden while the character overlaps its trigger and shown
 * otherwise, by walking a character through it and by dropping a crate into it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The trigger is 1.2 wide and 2.2 high around y 1.1, so a door at x 4 covers 3.4 to 4.6 and
// reaches down to y 0.
std::string FakeDoorAt(float x) {
    return R"({"name": "FakeDoor", "position": [)" + Num(x) + R"(, 1.1], "components": [
        {"type": "BoxCollider2D", "size": [1.2, 2.2], "isTrigger": true},
        {"type": "SpriteRenderer", "sprite": "shape:rounded", "size": [1.4, 2.2]},
        {"type": "FakeDoor"}]})";
}

bool Shown(Harness& h) {
    return h.Find("FakeDoor")->GetComponent<engine::SpriteRenderer>()->enabled();
}

// The door shows exactly while the character is not in it.
TEST(FakeDoor, VanishesWhileTheCharacterStandsInIt) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), FakeDoorAt(4)}));
    h.Seconds(0.3);
    Character hero(h);
    EXPECT_TRUE(Shown(h));
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return hero.position().x > 4; }));
    EXPECT_FALSE(Shown(h));
    hero.Hold(0);
    // A second without input shows that the door stays hidden during the stay, not just on entry.
    h.Seconds(1);
    EXPECT_FALSE(Shown(h)) << "standing inside";
    hero.Hold(1);
    // x 6 is well past the trigger's right edge at 4.6.
    ASSERT_TRUE(RunUntil(h, 2, [&] { return hero.position().x > 6; }));
    EXPECT_TRUE(Shown(h)) << "left on the other side";
}

TEST(FakeDoor, OtherObjectsDoNotMakeItVanish) {
    Harness h;
    // The character waits at x -5, far from the door, so the crate alone can affect it.
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(-5, 0), FakeDoorAt(4),
                      R"({"name": "Crate", "tag": "Box", "position": [4, 4], "components": [
                          {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.8, 0.8]}]})"}));
    h.Seconds(1.5);
    ASSERT_LT(h.Find("Crate")->transform().position().y, 1) << "the crate lies inside the door";
    EXPECT_TRUE(Shown(h));
}

}  // namespace
