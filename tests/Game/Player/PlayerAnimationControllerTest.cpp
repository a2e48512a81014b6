/*
 * Checks how move input and vertical speed become the animator's Run, Up and Down parameters. Each
 * case puts the three parameters into a known state, calls AnimationUpdate once and compares the
 * result. The starting state matters because at the exact thresholds a parameter can keep its old
 * value instead of being written.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Game/Scripts/Player/PlayerAnimationController.h"
#include "Support/Harness.h"

using fakeout::PlayerAnimationController;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Filled by position in the cases below, in the order run, up, down.
struct Flags {
    bool run, up, down;
};

struct AnimationCase {
    const char* what;
    Flags before;
    float moveInput;
    float velocityY;
    Flags after;
};

class AnimationParameters : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AnimationParameters, FollowMoveInputAndVerticalSpeed) {
    const AnimationCase& c = GetParam();
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Sprite", "components": [
        {"type": "Animator", "controller": "Animations/Player.json"},
        {"type": "PlayerAnimationController"}]}])"));
    h.Frames(1);
    auto* animator = h.Get<engine::Animator>("Sprite");
    auto* animation = h.Get<PlayerAnimationController>("Sprite");
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animation, nullptr);
    // Makes sure that the controller file really defines the parameters, so that a false read back
    // later is a value and not a missing name.
    for (const char* p : {"Run", "Up", "Down"}) ASSERT_TRUE(animator->HasParameter(p)) << p;
    animator->SetBool("Run", c.before.run);
    animator->SetBool("Up", c.before.up);
    animator->SetBool("Down", c.before.down);

    // No frame is stepped between this call and the checks, so the values come from this one
    // update.
    animation->AnimationUpdate(animator, c.moveInput, c.velocityY);

    EXPECT_EQ(animator->GetBool("Run"), c.after.run) << c.what;
    EXPECT_EQ(animator->GetBool("Up"), c.after.up) << c.what;
    EXPECT_EQ(animator->GetBool("Down"), c.after.down) << c.what;
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 0);
}

// Above 0.1 sets Up and below -0.1 sets Down, while between them both are cleared. On an edge, the
// flag of that side keeps its value and the other is cleared: at exactly 0.1, Up stays as it was
// and Down goes off. Each edge is therefore run with its flag set and clear, to tell keeping from
// writing. Run depends on the input alone, and -0.3 sets it just as 1 does.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, AnimationParameters,
    ::testing::Values(
        AnimationCase{"running right", {false, false, false}, 1, 0, {true, false, false}},
        AnimationCase{"any input runs", {false, false, false}, -0.3f, 0, {true, false, false}},
        AnimationCase{"no input stops running", {true, false, false}, 0, 0, {false, false, false}},
        AnimationCase{"rising", {false, false, true}, 0, 5, {false, true, false}},
        AnimationCase{"falling", {false, true, false}, 0, -5, {false, false, true}},
        AnimationCase{"exactly 0.1 keeps Up set", {false, true, false}, 0, 0.1f, {false, true, false}},
        AnimationCase{"exactly 0.1 keeps Up clear", {false, false, false}, 0, 0.1f, {false, false, false}},
        AnimationCase{"exactly 0.1 clears Down", {false, false, true}, 0, 0.1f, {false, false, false}},
        AnimationCase{"exactly -0.1 keeps Down set", {false, false, true}, 0, -0.1f, {false, false, true}},
        AnimationCase{
            "exactly -0.1 keeps Down clear", {false, false, false}, 0, -0.1f, {false, false, false}},
        AnimationCase{"exactly -0.1 clears Up", {false, true, false}, 0, -0.1f, {false, false, false}},
        AnimationCase{"inside the band both fall", {true, true, true}, 1, 0.05f, {true, false, false}},
        AnimationCase{"just above 0.1 rises", {false, false, false}, 0, 0.1001f, {false, true, false}},
        AnimationCase{"just below -0.1 falls", {false, false, false}, 0, -0.1001f, {false, false, true}}));

}  // namespace
