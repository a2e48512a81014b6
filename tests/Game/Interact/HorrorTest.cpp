/*
 * Walks a character through small scenes in which a trigger area with a Horror component must
 * switch on its first child. Scare writes the scene text, Child reaches the hidden objects, and
 * the tests drive the input until the character has passed a given x. One test checks that the
 * reveal outlasts leaving the area, the other that a falling crate and an area without children
 * cause neither a reveal nor an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

std::string Scare(float x, bool children) {
    std::string s = R"({"name": "Scare", "position": [)" + Num(x) + R"(, 1], "components": [
        {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true}, {"type": "Horror"}])";
    if (children)
        s +=
            R"(, "children": [{"name": "Ghost", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "shape:circle"}]},
                               {"name": "Second", "active": false}])";
    return s + "}";
}

// Goes through the parent because both children start inactive and a lookup by name sees active
// objects only. Scare itself must be active, as the result of Find is used unchecked.
engine::GameObject* Child(Harness& h, const std::string& name) {
    return h.Find("Scare")->FindChild(name);
}

// The character's entry shows the first child for good; later entries change nothing and the
// other children stay hidden.
TEST(Horror, TheCharacterRevealsTheFirstChildForGood) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), Scare(4, true)}));
    h.Seconds(0.3);
    ASSERT_FALSE(Child(h, "Ghost")->activeSelf());
    Character hero(h);
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x > 6; }));
    EXPECT_TRUE(Child(h, "Ghost")->activeSelf());
    hero.Hold(-1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x < 2; }));
    EXPECT_TRUE(Child(h, "Ghost")->activeSelf()) << "leaving hides nothing";
    EXPECT_FALSE(Child(h, "Second")->activeSelf());
}

TEST(Horror, OtherObjectsRevealNothingAndAChildlessScareDoesNothing) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(-6, 0), Scare(4, true), Scare(-3, false),
                      R"({"name": "Crate", "tag": "Box", "position": [4, 4], "components": [
                          {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.8, 0.8]}]})"}));
    h.Seconds(1.5);
    // The area spans y 0 to 2, so a crate 0.8 high with its centre below 1.5 reaches below 1.1 and
    // overlaps it.
    ASSERT_LT(h.Find("Crate")->transform().position().y, 1.5f) << "the crate fell into the area";
    EXPECT_FALSE(Child(h, "Ghost")->activeSelf());
    Character hero(h);
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x > -1; })) << "through the childless one";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
