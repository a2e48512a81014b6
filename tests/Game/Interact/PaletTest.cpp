/*
 * Puts crates or the character on a conveyor belt and measures how far they slide in one second,
 * along with what the belt does to its animator. Belt and Crate write the scene text; the tests
 * let the load settle first, note its x, run on and compare. The expected distance is 0.8 units
 * per second times the belt's speed, to the right or left, and nothing when it is stopped. The
 * remaining tests change the belt while it runs: another direction, a destroyed animator, or a
 * load that is destroyed or lifted off.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Palet.h"

using fakeout::Palet;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A belt from x = -4 to 4 with its top at y = 0; its animation plays at 0.5 as the scene set it.
std::string Belt(const std::string& rotation, float speed, const std::string& riders) {
    // The box is 1 high and centred at y = -0.5, which puts its top at 0. The riders text may hold
    // several objects joined by commas.
    std::string belt = R"({"name": "Belt", "tag": "Ground", "position": [0, -0.5], "components": [
        {"type": "BoxCollider2D", "size": [8, 1]},
        {"type": "Animator", "controller": "Animations/Palet.json", "speed": 0.5},
        {"type": "Palet", "rotation": ")" +
                       rotation + R"(", "speed": )" + Num(speed) + R"(}],
        "children": [{"name": "Stripes"}]})";
    return Scene({Services(), belt, riders});
}

// Half of the 0.5 height is 0.25, so at y = 0.25 the crate begins resting exactly on the belt and
// has no fall to finish.
std::string Crate(const std::string& name, const std::string& tag, float x) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + Num(x) +
           R"(, 0.25], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
}

class PaletCarriedTag : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

// Everything the belt knows rests on it and slides; anything else stays.
TEST_P(PaletCarriedTag, SlidesOnlyTheListedTags) {
    auto [tag, carried] = GetParam();
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Belt("Right", 1, Crate("Crate", tag, 0)));
    // Lets the contact form before the start point is read, so the settling is not part of the
    // measured distance.
    h.Seconds(0.5);
    const float x = h.Find("Crate")->transform().position().x;
    h.Seconds(1);
    // At speed 1 a frame of 0.02 s moves the load 0.016, so the tolerance forgives about one frame
    // more or less.
    EXPECT_NEAR(h.Find("Crate")->transform().position().x - x, carried ? 0.8f : 0.0f, 0.03f);
    EXPECT_NEAR(h.Find("Crate")->transform().position().y, 0.25f, 0.02f) << "only x is changed";
}

// A rider tagged Ground is carried too, although the belt itself has that tag.
INSTANTIATE_TEST_SUITE_P(Tags, PaletCarriedTag,
                         ::testing::Values(std::pair{"Box", true}, std::pair{"Chicken", true},
                                           std::pair{"MiniBox", true}, std::pair{"Ground", true},
                                           std::pair{"Enemy", true}, std::pair{"Egg", true},
                                           std::pair{"Untagged", false}, std::pair{"StaticSpike", false}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(Palet, TheCharacterSlidesAtItsSpeedAndTheBeltAnimationKeepsPace) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Belt("Right", 2, Player(-2, 0)));
    Character hero(h);
    auto* animator = h.Find("Belt")->GetComponent<engine::Animator>();
    h.Seconds(0.5);
    // Read after many frames, so it also shows that the factor is applied to the scene's value
    // once and does not build up from frame to frame.
    EXPECT_FLOAT_EQ(animator->speed, 1.0f) << "speed 2 times the scene's 0.5";
    EXPECT_TRUE(animator->GetBool("Right"));
    EXPECT_EQ(animator->CurrentState(), "Right");
    // By now the character has gone from -2 to about -1.2; another 1.6 keeps it well inside the
    // belt's end at 4.
    const float x = hero.position().x;
    h.Seconds(1);
    EXPECT_NEAR(hero.position().x - x, 1.6f, 0.04f) << "0.8 x speed units per second";
}

TEST(Palet, StopFreezesTheBeltAndItsLoadAndLeftResumesBoth) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Belt("Right", 1, Crate("Crate", "Box", 0)));
    auto* belt = h.Get<Palet>("Belt");
    auto* animator = h.Find("Belt")->GetComponent<engine::Animator>();
    engine::GameObject* crate = h.Find("Crate");
    h.Seconds(0.5);
    // Set straight on the field, with no call to announce it, so the belt has to notice the change
    // in its own update. The frame after it gives it the chance before x is read.
    belt->rotation = Palet::Type::Stop;
    h.Frames(1);
    const float x = crate->transform().position().x;
    h.Seconds(1);
    EXPECT_FLOAT_EQ(crate->transform().position().x, x);
    EXPECT_EQ(animator->speed, 0);
    EXPECT_TRUE(animator->GetBool("Right")) << "the direction parameter is left as it was";
    belt->rotation = Palet::Type::Left;
    h.Frames(1);
    // The scene's 0.5 must be remembered apart from the animator: scaling the current value would
    // leave it at 0 after a stop.
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_FALSE(animator->GetBool("Right"));
    h.Seconds(1);
    EXPECT_NEAR(crate->transform().position().x - x, -0.8f, 0.04f);
}

// The belt keeps its animator's pointer until something goes: with the animator destroyed it
// still carries its load, and it no longer drives the animator.
TEST(Palet, ABeltWhoseAnimatorIsDestroyedStillCarries) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Belt("Right", 1, Crate("Crate", "Box", 0)));
    engine::GameObject* crate = h.Find("Crate");
    h.Seconds(0.5);
    h.rt().Destroy(h.Find("Belt")->GetComponent<engine::Animator>());
    h.Frames(1);  // destroyed at the end of this frame
    EXPECT_EQ(h.Find("Belt")->GetComponent<engine::Animator>(), nullptr);
    const float x = crate->transform().position().x;
    h.Seconds(1);
    EXPECT_NEAR(crate->transform().position().x - x, 0.8f, 0.04f);
    // The belt has to cope with the missing animator quietly, without logging an error.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(Palet, ALoadThatGoesAwayIsDropped) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Belt("Left", 1, Crate("A", "Box", -1) + ", " + Crate("B", "Egg", 1)));
    auto* belt = h.Get<Palet>("Belt");
    h.Seconds(0.3);
    ASSERT_EQ(belt->CarriedCount(), 2u);
    h.rt().Destroy(h.Find("A"));
    // The first frame carries out the destruction at its end; the second lets the belt run without
    // the crate.
    h.Frames(2);
    EXPECT_EQ(belt->CarriedCount(), 1u);
    // Lifted off: no longer carried.
    engine::GameObject* b = h.Find("B");
    // Without gravity the crate stays up at y = 3; otherwise it would drop back onto the belt and
    // be picked up again.
    b->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    b->transform().SetPosition(engine::Vec3{1, 3, 0});
    h.Frames(2);
    EXPECT_EQ(belt->CarriedCount(), 0u);
    const float x = b->transform().position().x;
    h.Seconds(0.5);
    // Had the belt kept the crate, it would have moved about 0.4 to the left in this half second.
    EXPECT_FLOAT_EQ(b->transform().position().x, x);
}

}  // namespace
