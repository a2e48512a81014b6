/*
 * Checks how the move input becomes horizontal speed and facing, and how level options such as
 * auto-run, the idle watch and lunatic bursts step in. A test loads a scene without floor or
 * gravity, holds an input value through Character, runs frames and reads the body's velocity. Two
 * frames are usually run after a change so that the input can reach the body. The auto-run tests
 * share the static ForwardController::forwardActive, which outlives a scene and therefore has to
 * be reset around them. The idle tests depend on order: the character must move once before
 * standing still counts.
 */
#include <gtest/gtest.h>

#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/ForwardController.h"

using namespace fakeout::test::scenes;
using fakeout::ForwardController;
using fakeout::test::Harness;

namespace {

// No floor and no gravity: the only speed the character has is what movement gives it.
std::string Floating(const std::string& movementFields = "") {
    std::string root = R"({"type": "Rigidbody2D", "gravityScale": 0})";
    if (!movementFields.empty()) root += R"(, {"type": "PlayerMovementController", )" + movementFields + "}";
    return Player(0, 0, root);
}

class ForwardFlagReset : public ::testing::Test {
protected:
    // The flag is static, so it is lowered before each test in case an earlier one left it raised,
    // and again afterwards so that it does not reach later tests.
    void SetUp() override { ForwardController::forwardActive = false; }
    void TearDown() override { ForwardController::forwardActive = false; }
};

struct SpeedCase {
    float speed;
    float amount;
    float expected;
};

class DecreaseSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(DecreaseSpeed, LowersTheSpeedButNeverBelowOne) {
    const SpeedCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Floating(R"("moveSpeed": )" + Num(c.speed))}));
    h.Frames(1);
    Character ch(h);
    ch.movement()->DecreaseSpeed(c.amount);
    EXPECT_FLOAT_EQ(ch.movement()->MoveSpeed(), c.expected);
    ch.Hold(1);
    h.Frames(2);
    EXPECT_FLOAT_EQ(ch.velocity().x, c.expected);
}

// The result is the speed minus the amount, but at least 1: 1.3 - 0.5 = 0.8 becomes 1. A speed
// that starts below the floor, such as 0.8, is lifted to 1 as well.
INSTANTIATE_TEST_SUITE_P(Speeds, DecreaseSpeed,
                         ::testing::Values(SpeedCase{5, 0.5f, 4.5f}, SpeedCase{1.3f, 0.5f, 1},
                                           SpeedCase{0.8f, 0.5f, 1}, SpeedCase{5, 4, 1}));

TEST(PlayerMovement, TheSpeedSliderDrivesTheSpeedAndFollowsTheLoweredSpeed) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                           {"name": "Speed", "id": "speed", "components": [{"type": "RectTransform"},
                              {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 3}]}]})",
                      Player(0, 0, R"({"type": "Rigidbody2D", "gravityScale": 0},
                                       {"type": "PlayerMovementController", "useSliderSpeed": true,
                                        "speedSlider": "#speed"})")}));
    h.Frames(1);
    Character ch(h);
    ch.Hold(1);
    h.Frames(2);
    EXPECT_FLOAT_EQ(ch.velocity().x, 3);
    // The amount is taken from the movement's own speed of 5, not from the slider's 3. The
    // resulting 4.5 is written back to the slider, which then drives the velocity.
    ch.movement()->DecreaseSpeed(0.5f);
    EXPECT_FLOAT_EQ(h.Get<engine::Slider>("Speed")->value, 4.5f)
        << "the lowered speed, not the slider's 3 - 0.5";
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().x, 4.5f);
}

TEST(PlayerMovement, FacingFollowsTheSignOfTheInputAndStaysWithoutInput) {
    Harness h;
    h.LoadText(Scene({Floating()}));
    h.Frames(1);
    Character ch(h);
    float facing = 1;
    for (float input : {-0.4f, 0.0f, 0.7f, 0.0f, -1.0f}) {
        ch.Hold(input);
        h.Frames(2);
        // The expected facing is carried over when the input is 0, giving -1, -1, 1, 1, -1 for the
        // five inputs.
        if (input != 0) facing = input > 0 ? 1 : -1;
        EXPECT_EQ(ch.root()->transform().localScale().x, facing) << input;
        EXPECT_FLOAT_EQ(ch.velocity().x, 5 * input) << input;
    }
}

TEST_F(ForwardFlagReset, AutoRunRunsRightAndTurnsOncePerRaisedFlag) {
    Harness h;
    h.LoadText(Scene({Floating(R"("noIdleRun": true)")}));
    h.Frames(2);
    Character ch(h);
    EXPECT_FLOAT_EQ(ch.inputs()->MoveInput(), 1);
    EXPECT_FLOAT_EQ(ch.velocity().x, 5);
    ch.Hold(-1);  // the player's own input is overwritten every frame
    h.Frames(3);
    EXPECT_FLOAT_EQ(ch.velocity().x, 5);
    ForwardController::forwardActive = true;
    // Ten is an even number of frames, so a turn on every frame would end up running right again.
    // Ending at -5 shows that the flag was lowered with the first turn.
    h.Frames(10);
    EXPECT_FALSE(ForwardController::forwardActive);
    EXPECT_FLOAT_EQ(ch.velocity().x, -5);
    EXPECT_EQ(ch.root()->transform().localScale().x, -1);
}

TEST_F(ForwardFlagReset, AFlagLeftRaisedByAnEarlierSceneTurnsTheNextAutoRunner) {
    Harness h;
    // Raised before either scene is loaded. Loading does not reset it, so the second scene's
    // auto-runner takes the turn meant for an earlier one.
    ForwardController::forwardActive = true;
    h.LoadText(Scene({Floating()}), "Earlier");
    h.Frames(5);
    EXPECT_TRUE(ForwardController::forwardActive) << "nothing lowers it without auto-run";
    h.LoadText(Scene({Floating(R"("noIdleRun": true)")}), "AutoRun");
    h.Frames(2);
    EXPECT_FALSE(ForwardController::forwardActive);
    EXPECT_FLOAT_EQ(Character(h).velocity().x, -5) << "starts running left";
}

// Idle watch: the character moves for a moment, stops, and the watch decides.
class IdleWatch : public ::testing::Test {
protected:
    void Load(const std::string& movementFields = R"("dieIfIdle": true)") {
        h.LoadText(Scene({Services(), DeathRoad(), Floating(movementFields)}));
        h.Frames(1);
    }
    // Gets the idle watch going: three frames of movement, then one with no input, after which the
    // speed must be 0. The waits in the tests are counted from there.
    void MoveBriefly() {
        ch.Hold(1);
        h.Frames(3);
        ch.Hold(0);
        h.Frames(1);
        ASSERT_FLOAT_EQ(ch.velocity().x, 0);
    }
    // Needs both signs of a kill, the panel shown and the character gone, so a panel alone does
    // not count.
    bool Dead() { return h.Tagged("DeadPanel") != nullptr && !ch.root(); }
    Harness h;
    // Declared after the harness because it is built from it. It exists before any scene is
    // loaded, so it has to look its objects up when asked.
    Character ch{h};
};

TEST_F(IdleWatch, StandingStillForTheThresholdKills) {
    Load();
    MoveBriefly();
    // The default threshold is 0.2 s: 0.15 s is still short of it, and the further 0.1 s makes
    // 0.25 s.
    h.Seconds(0.15);
    EXPECT_FALSE(Dead());
    h.Seconds(0.1);
    EXPECT_TRUE(Dead());
    EXPECT_FALSE(h.log().Contains("DeadObject"));
}

TEST_F(IdleWatch, MovingOnBeforeTheThresholdStartsTheTimerAgain) {
    Load();
    MoveBriefly();
    h.Seconds(0.15);
    MoveBriefly();
    h.Seconds(0.15);
    EXPECT_FALSE(Dead()) << "0.15 s + 0.15 s apart is never 0.2 s still";
    h.Seconds(0.1);
    EXPECT_TRUE(Dead());
}

TEST_F(IdleWatch, WaitsForTheFirstMovement) {
    Load();
    // Ten times the threshold without dying, because the timer does not start until the character
    // has moved.
    h.Seconds(2);
    EXPECT_FALSE(Dead());
    MoveBriefly();
    h.Seconds(0.3);
    EXPECT_TRUE(Dead());
}

TEST_F(IdleWatch, StandsStillWithTheGameClock) {
    Load();
    MoveBriefly();
    h.rt().SetTimeScale(0);
    h.Seconds(1);
    EXPECT_FALSE(Dead());
    h.rt().SetTimeScale(1);
    h.Seconds(0.3);
    EXPECT_TRUE(Dead());
}

TEST_F(IdleWatch, DoesNotCountWhileTheCharacterIsFrozen) {
    Load();
    MoveBriefly();
    // Disabling the driver stops the idle time from adding up, even over 2 s. Once it is enabled
    // again, 0.3 s is enough to pass the threshold.
    ch.driver()->SetEnabled(false);  // a door or a dialogue froze it
    h.Seconds(2);
    ASSERT_FALSE(Dead());
    ch.driver()->SetEnabled(true);
    h.Seconds(0.3);
    EXPECT_TRUE(Dead());
}

TEST_F(IdleWatch, AThresholdFromTheSceneIsUsed) {
    Load(R"("dieIfIdle": true, "idleThreshold": 1)");
    MoveBriefly();
    h.Seconds(0.9);
    EXPECT_FALSE(Dead());
    h.Seconds(0.2);
    EXPECT_TRUE(Dead());
}

TEST(PlayerMovement, IdleDeathWithoutAKillServiceIsLoggedOnce) {
    Harness h;
    h.LoadText(Scene({Floating(R"("dieIfIdle": true)")}));
    h.Frames(1);
    Character ch(h);
    // Each round stands still for 0.4 s, twice the threshold, so the kill is attempted repeatedly,
    // yet one error is logged and the character stays.
    for (int i = 0; i < 3; ++i) {
        ch.Hold(1);
        h.Frames(3);
        ch.Hold(0);
        h.Seconds(0.4);
    }
    EXPECT_NE(ch.root(), nullptr);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("\"DeadObject\"", engine::LogLevel::Error));
}

TEST(PlayerMovement, LunaticBurstsTakeOverTheInputForAWhile) {
    Harness h;
    h.LoadText(Scene({Floating(R"("lunatic": true)")}));
    h.Frames(1);
    Character ch(h);
    double start = h.rt().time().time;
    ASSERT_TRUE(RunUntil(h, 2.1, [&] { return ch.movement()->playerMovementMoveInput != 0; }));
    double burst = h.rt().time().time;
    // The first burst comes no sooner than one second after the start; the small tolerance absorbs
    // rounding in the summed frame times.
    EXPECT_GE(burst - start, 1.0 - 1e-3);
    float direction = ch.movement()->playerMovementMoveInput;
    // The test does not fix the direction of the burst. It checks that the size is 1 and then
    // compares speed and facing with whichever sign came up.
    EXPECT_EQ(std::fabs(direction), 1);
    EXPECT_FLOAT_EQ(ch.velocity().x, 5 * direction);
    EXPECT_EQ(ch.root()->transform().localScale().x, direction);
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return ch.movement()->playerMovementMoveInput == 0; }));
    double calm = h.rt().time().time - burst;
    EXPECT_GE(calm, 1.2 - 1e-3);
    // A burst lasts between 1.2 and 1.4 s. The two extra frames allow for its start and its end
    // each being noticed on a frame boundary.
    EXPECT_LE(calm, 1.4 + 2 * h.frameTime());
    EXPECT_FLOAT_EQ(ch.velocity().x, 0);
}

}  // namespace
