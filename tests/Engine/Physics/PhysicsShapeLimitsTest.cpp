// Shapes that Box2D cannot take (huge but finite sizes, areas or positions) are refused one
// collider at a time: one error naming the object, no part in physics, and the game goes on.
// Box2D itself would assert in its mass computation and end the process.
#include <gtest/gtest.h>

#include "Engine/Animation/AnimationModule.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Support/Harness.h"

using engine::LogLevel;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Object texts without the array's brackets, so the tests can join them with commas. The ground's
// centre at -0.5 and height of 1 put its top at y = 0.
const char* kGround = R"(
  {"name": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})";
const char* kFaller = R"(
  {"name": "Faller", "position": [0, 3], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})";

// Matches any piece of an error's text, case included; a warning that names the object does not
// count.
int ErrorsNaming(Harness& h, const std::string& text) {
    int n = 0;
    for (const auto& e : h.log().Entries())
        if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
    return n;
}

// One parameterised case. The name must be unique and hold only letters, digits or underscores,
// since it becomes part of the test's name.
struct HugeShape {
    const char* name;
    std::string object;  // a scene object named "Huge"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in HugeShape's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const HugeShape& c, std::ostream* os) {
    *os << c.name;
}

class HugeShapes : public ::testing::TestWithParam<HugeShape> {};

TEST_P(HugeShapes, AreRefusedWithOneErrorAndTheWorldGoesOn) {
    Harness h;
    h.LoadText(SceneJson("[" + std::string(kGround) + "," + kFaller + "," + GetParam().object + "]"));
    // Long enough for many physics steps, so a refusal logged again at each step would push the
    // counts below past one.
    h.Seconds(2);
    // The closing quote is left out so that a longer name starting with Huge counts too: in
    // FarChild the collider sits on the child Part.
    EXPECT_EQ(ErrorsNaming(h, "\"Huge"), 1);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Entries().back().text;
    // The rest of the world still simulates: the box falls and lands on the ground.
    EXPECT_NEAR(h.Find("Faller")->transform().position().y, 0.5f, 0.05f);
    // And the refused collider takes no part: nothing is found where it would be.
    auto* physics = h.rt().GetModule<engine::PhysicsModule>();
    ASSERT_NE(physics, nullptr);
    // StaticBoxScale is centred on the origin, but half its 1e20 width would still cover this
    // point.
    engine::Collider2D* at = physics->OverlapPoint({30, 30});
    EXPECT_EQ(at, nullptr);
}

// Each number still fits a float, whose limit is about 3.4e38, but what is derived from it may
// not: a scale of 1e20 both ways gives a unit box an area of 1e40.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HugeShapes,
    ::testing::Values(
        HugeShape{"StaticBoxScale", R"({"name": "Huge", "scale": [1e20, 1e20],
            "components": [{"type": "BoxCollider2D"}]})"},
        HugeShape{"DynamicBoxScale", R"({"name": "Huge", "position": [30, 30], "scale": [1e20, 1e20],
            "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})"},
        HugeShape{"BoxSize", R"({"name": "Huge", "position": [30, 30],
            "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [3e38, 1]}]})"},
        HugeShape{"CircleScale", R"({"name": "Huge", "position": [30, 30], "scale": 1e20,
            "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]})"},
        HugeShape{"CapsuleScale", R"({"name": "Huge", "position": [30, 30], "scale": [1e19, 3e19],
            "components": [{"type": "CapsuleCollider2D"}]})"},
        HugeShape{"PolygonPoints", R"({"name": "Huge", "position": [30, 30], "components": [
            {"type": "Rigidbody2D"}, {"type": "PolygonCollider2D", "points": [[0, 0], [1e20, 0], [0, 1e20]]}]})"},
        HugeShape{"EdgePoints", R"({"name": "Huge", "components": [
            {"type": "EdgeCollider2D", "points": [[30, 30], [1e25, 30]]}]})"},
        HugeShape{"FarPosition", R"({"name": "Huge", "position": [1e30, 0],
            "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})"},
        HugeShape{"FarChild",
                  R"({"name": "Huge", "position": [30, 30], "components": [{"type": "Rigidbody2D"}],
            "children": [{"name": "Part", "position": [1e30, 0], "components": [{"type": "BoxCollider2D"}]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsShapeLimits, AnAnimationScaleKeyBeyondReachDropsTheColliderUntilItFitsAgain) {
    Harness h;
    // Ten frames of 0.05 s reach the middle key at 0.5 s, where the x scale peaks at 7.6e20.
    h.SetFrameTime(0.05);
    h.rt().GetModule<engine::AnimationModule>()->AddController("Test/Grow.json", R"({
      "states": [{"name": "Grow", "clip": {"length": 1, "tracks": [
        {"property": "scale", "keys": [[0, 1], [0.5, [7.6e20, 1]], [1, 1]]}]}}]})");
    h.LoadText(SceneJson("[" + std::string(kGround) + "," + kFaller + R"(,
      {"name": "Huge", "position": [30, 30], "components": [{"type": "BoxCollider2D"},
        {"type": "Animator", "controller": "Test/Grow.json"}]}])"));
    auto* physics = h.rt().GetModule<engine::PhysicsModule>();
    ASSERT_NE(physics, nullptr);
    EXPECT_NE(physics->OverlapPoint({30, 30}), nullptr) << "at scale 1 it is there";
    h.Seconds(0.5);
    EXPECT_GT(h.Find("Huge")->transform().localScale().x, 1e20f);
    // The box is centred on this point and would cover it at any size, so a miss means it takes no
    // part.
    EXPECT_EQ(physics->OverlapPoint({30, 30}), nullptr) << "refused while the scale is out of reach";
    // Brings the time to 1.5 s, past the end of the 1 s clip, whose last key sets the scale back
    // to 1.
    h.Seconds(1);
    EXPECT_NE(physics->OverlapPoint({30, 30}), nullptr) << "back at scale 1 it takes part again";
    EXPECT_EQ(ErrorsNaming(h, "\"Huge\""), 1);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
    EXPECT_NEAR(h.Find("Faller")->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
