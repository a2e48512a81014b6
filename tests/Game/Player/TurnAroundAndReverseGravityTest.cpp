/*
 * Checks how an auto-running character turns at walls and how a component flips a body's gravity
 * at start. The turning tests revolve around ForwardController::forwardActive, a static flag that
 * belongs to no scene or object and so carries over from one test to the next unless it is reset.
 * One test lets physics drive the sensor, one calls its callbacks by hand to separate the tag
 * rules, and one swaps scenes under the flag. The gravity tests compare the scale after start with
 * the scale in the scene text and then confirm the direction of movement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/ForwardController.h"

using namespace fakeout::test::scenes;
using fakeout::ForwardController;
using fakeout::test::Harness;

namespace {

class TurnAround : public ::testing::Test {
protected:
    // Cleared on both sides of a test: before, so a leftover value can't steer the character, and
    // after, so tests outside this fixture start with it lowered.
    void SetUp() override { ForwardController::forwardActive = false; }
    void TearDown() override { ForwardController::forwardActive = false; }
};

TEST_F(TurnAround, AnAutoRunnerTurnsOnceAtEachWall) {
    Harness h;
    // The sensor rides on the character's front and flips with it.
    std::string sensor = R"({"name": "Forward", "position": [0.55, 0.1], "components": [
        {"type": "BoxCollider2D", "size": [0.2, 0.4], "isTrigger": true}, {"type": "ForwardController"}]})";
    // The walls' inner faces are at x = -4 and 4. The sensor reaches 0.65 ahead of the root (0.55
    // plus half of 0.2), so a turn is due at about |x| = 3.35, between the limits of 3 and 3.7
    // used below.
    h.LoadText(
        Scene({Floor("Floor", -10, 10), Block("WallLeft", "Ground", -4.5f, 1.5f, 1, 3),
               Block("WallRight", "Ground", 4.5f, 1.5f, 1, 3),
               Player(0, 0, R"({"type": "PlayerMovementController", "noIdleRun": true})", "", sensor)}));
    Character ch(h);
    std::vector<float> turns;
    float lastVx = 0;
    for (int frame = 0; frame < 360; ++frame) {
        h.Frames(1);
        float vx = ch.velocity().x;
        // A turn is a change of sign between two non-zero speeds. Frames at rest are skipped and
        // lastVx keeps the last real direction, so 5, 0, -5 counts as one turn.
        if (lastVx != 0 && vx != 0 && (vx > 0) != (lastVx > 0)) turns.push_back(ch.position().x);
        if (vx != 0) lastVx = vx;
        ASSERT_LT(std::fabs(ch.position().x), 3.7f) << "never runs into a wall";
    }
    // Without a minimum number of turns the loop below could pass with nothing to check.
    ASSERT_GE(turns.size(), 3u);
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_GT(std::fabs(turns[i]), 3) << "turned away from a wall, turn " << i;
        // Even indexes must be turns at positive x. Two turns in a row at the same wall would
        // break the pattern, which is how a double turn shows up.
        EXPECT_EQ(turns[i] > 0, i % 2 == 0) << "right wall first, then alternating";
    }
}

TEST_F(TurnAround, TouchingAGroundWallRaisesTheFlagOtherTagsDoNot) {
    Harness h;
    h.LoadText(Scene({Block("Wall", "Ground", 10, 0, 1, 1), Block("Crate", "Box", 20, 0, 1, 1),
                      R"({"name": "Sensor", "components": [{"type": "BoxCollider2D", "isTrigger": true},
                          {"type": "ForwardController"}]})"}));
    h.Frames(1);
    auto* sensor = h.Get<ForwardController>("Sensor");
    // The blocks stand far from the sensor, so only these direct calls change the flag.
    sensor->OnTriggerEnter2D(*h.Get<engine::Collider2D>("Crate"));
    EXPECT_FALSE(ForwardController::forwardActive);
    sensor->OnTriggerEnter2D(*h.Get<engine::Collider2D>("Wall"));
    EXPECT_TRUE(ForwardController::forwardActive);
    sensor->OnTriggerExit2D(*h.Get<engine::Collider2D>("Wall"));
    EXPECT_TRUE(ForwardController::forwardActive) << "a trigger's end lowers nothing";
    // Only gameObject is filled in, which is enough for the handler to tell the two tags apart.
    engine::Collision2D crate, wall;
    crate.gameObject = h.Find("Crate");
    wall.gameObject = h.Find("Wall");
    sensor->OnCollisionExit2D(crate);
    EXPECT_TRUE(ForwardController::forwardActive);
    sensor->OnCollisionExit2D(wall);
    EXPECT_FALSE(ForwardController::forwardActive) << "the end of a solid contact with the ground lowers it";
}

TEST_F(TurnAround, TheFlagOutlivesTheScene) {
    Harness h;
    h.LoadText(Scene({Block("Wall", "Ground", 0, 0, 1, 1),
                      R"({"name": "Sensor", "position": [0, 0], "components": [
                          {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                          {"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true},
                          {"type": "ForwardController"}]})"}),
               "First");
    h.Frames(3);
    ASSERT_TRUE(ForwardController::forwardActive) << "the sensor overlaps the wall";
    // The second scene has no sensor, so a raised flag can only come from the first one.
    h.LoadText(Scene({Floor("Floor", -5, 5)}), "Second");
    h.Frames(3);
    EXPECT_TRUE(ForwardController::forwardActive);
}

struct GravityCase {
    bool reverse;
    float scaleBefore;
    float scaleAfter;
};

class ReverseGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(ReverseGravity, TurnsTheBodysGravityAtStart) {
    const GravityCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({R"({"name": "Balloon", "components": [{"type": "Rigidbody2D", "gravityScale": )" +
                      Num(c.scaleBefore) + R"(}, {"type": "CircleCollider2D"},
                      {"type": "ReverseGravity", "reverseGravity": )" +
                      (c.reverse ? "true" : "false") + "}]}"}));
    h.Seconds(0.5);
    auto* body = h.Get<engine::Rigidbody2D>("Balloon");
    EXPECT_FLOAT_EQ(body->gravityScale, c.scaleAfter);
    float y = h.Find("Balloon")->transform().position().y;
    // Only the direction matters: a negative scale must lift the balloon and a positive one must
    // drop it from its start at y = 0.
    if (c.scaleAfter < 0)
        EXPECT_GT(y, 0.1f) << "rises";
    else
        EXPECT_LT(y, -0.1f) << "falls";
}

// The last case starts at -2 and ends at 2, which shows that the scale is negated and not just
// forced below zero.
INSTANTIATE_TEST_SUITE_P(Scales, ReverseGravity,
                         ::testing::Values(GravityCase{true, 1, -1}, GravityCase{false, 1, 1},
                                           GravityCase{true, -2, 2}));

TEST(ReverseGravityStart, WithoutABodyIsLoggedAndSkipped) {
    Harness h;
    h.LoadText(
        Scene({R"({"name": "Lonely", "components": [{"type": "ReverseGravity", "reverseGravity": true}]})"}));
    h.Frames(2);
    // Two frames have run, so a count of exactly one also shows that the error isn't repeated on
    // each frame.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("\"Lonely\"", engine::LogLevel::Error));
}

}  // namespace
