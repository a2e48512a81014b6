// The character's input state fed by the bound input actions, the on-screen calls and tilt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Game/Scripts/Player/PlayerInputs.h"
#include "Support/Harness.h"

using engine::InputPhase;
using fakeout::PlayerInputs;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// The input object as levels author it: the three actions bound to the input state.
std::string InputScene(const std::string& fields = "") {
    // The fields text is pasted straight after the type value, so it must begin with a comma, as
    // in `, "delayActive": true`; the empty default still leaves valid JSON. The actions reach the
    // input state through the id "inputs", so the id and the "#inputs" targets must change
    // together.
    return SceneJson(R"([
      {"name": "PlayerInputs", "id": "inputs", "tag": "PlayerInputs", "components": [
        {"type": "PlayerInputs")" +
                     fields + R"(},
        {"type": "PlayerInput",
         "onMove": [{"target": "#inputs", "component": "PlayerInputs", "method": "OnMove"}],
         "onJump": [{"target": "#inputs", "component": "PlayerInputs", "method": "OnJump"}],
         "onInteract": [{"target": "#inputs", "component": "PlayerInputs", "method": "OnInteract"}]}]}
    ])");
}

// Loads the scene and runs one frame before looking the component up. The pointer stays null if
// the lookup finds nothing, which is why the first test asserts it before use.
struct Rig {
    explicit Rig(const std::string& fields = "") {
        h.LoadText(InputScene(fields));
        h.Frames(1);
        inputs = h.Get<PlayerInputs>("PlayerInputs");
    }
    // Injected input reaches the callbacks within the next frame.
    void Action(const char* action, InputPhase phase, engine::Vec2 value = {}) {
        // Each call costs a frame of 1/60 s, and the times worked out in the tests below count
        // that frame.
        engine::Input(h.rt()).InjectAction(action, phase, value);
        h.Frames(1);
    }
    // The on-screen jump button's release.
    void ButtonRelease() {
        // Both calls are made without running a frame between them, so the flags can be checked
        // straight after the release.
        inputs->SetJumpPressedFalse();
        inputs->SetJumpPressedFalseDalay();
    }
    // Packs the four jump flags into one string in the fixed order K, C, J, R, with a dash for a
    // cleared flag. "--J-" therefore means that only the jump request is still set.
    std::string Flags() const {
        return std::string(inputs->isKeyCombinationJump ? "K" : "-") + (inputs->isColorChange ? "C" : "-") +
               (inputs->isJumpPressed ? "J" : "-") + (inputs->isJumpRotatation ? "R" : "-");
    }
    Harness h;
    PlayerInputs* inputs = nullptr;
};

TEST(PlayerInputs, BoundActionsWriteTheState) {
    Rig r;
    ASSERT_NE(r.inputs, nullptr);
    EXPECT_EQ(r.Flags(), "----");
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 0);

    // The y of 0.9 is there to show that it does not leak into the axis.
    r.Action("Move", InputPhase::Started, {0.4f, 0.9f});
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 0.4f) << "the x of the move value";
    r.Action("Move", InputPhase::Performed, {-0.7f, 0});
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), -0.7f);
    r.Action("Move", InputPhase::Canceled, {0, 0});
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 0) << "every phase writes the axis";

    r.Action("Jump", InputPhase::Started, {1, 0});
    EXPECT_EQ(r.Flags(), "KCJR");
    r.Action("Jump", InputPhase::Performed, {1, 0});
    EXPECT_EQ(r.Flags(), "KCJR") << "other phases do nothing";
    // The request J outlives the release because its clear waits for kJumpReleaseHold; the other
    // three flags do not wait.
    r.Action("Jump", InputPhase::Canceled);
    EXPECT_EQ(r.Flags(), "--J-") << "a release clears the held flags at once";

    r.Action("Interact", InputPhase::Started, {1, 0});
    EXPECT_TRUE(r.inputs->isInteractPressed);
    r.Action("Interact", InputPhase::Performed, {1, 0});
    EXPECT_TRUE(r.inputs->isInteractPressed);
    r.Action("Interact", InputPhase::Canceled);
    EXPECT_FALSE(r.inputs->isInteractPressed);
}

TEST(PlayerInputs, AReleasedRequestStaysPendingForItsHoldThenClears) {
    Rig r;
    r.Action("Jump", InputPhase::Started, {1, 0});
    r.Action("Jump", InputPhase::Canceled);
    // Read after the frame that handled the release, so the hold is measured from that frame. The
    // limit of one second ends the loop if the flag never clears, and the upper bound below then
    // fails.
    const double released = r.h.rt().time().time;
    while (r.inputs->isJumpPressed && r.h.rt().time().time < released + 1) r.h.Frames(1);
    // The clear can only show on a frame boundary. With a hold of 0.075 s and frames of 1/60 s it
    // shows on the fifth frame, at about 0.083 s, which is why up to one extra frame is allowed.
    const double cleared = r.h.rt().time().time - released;
    EXPECT_GE(cleared, PlayerInputs::kJumpReleaseHold - 1e-6);
    EXPECT_LT(cleared, PlayerInputs::kJumpReleaseHold + r.h.frameTime());
}

TEST(PlayerInputs, APressWithinTheHoldKeepsTheRequestThroughout) {
    Rig r;
    r.Action("Jump", InputPhase::Started, {1, 0});
    r.Action("Jump", InputPhase::Canceled);
    for (int i = 0; i < 3; ++i) {  // 0.05 s
        EXPECT_TRUE(r.inputs->isJumpPressed);
        r.h.Frames(1);
    }
    // This press is handled four frames, about 0.067 s, after the release, just before the old
    // clear falls due at 0.075 s. The 30 frames that follow run well past that time, so a clear
    // left pending would show up as a failure.
    r.Action("Jump", InputPhase::Started, {1, 0});
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(r.inputs->isJumpPressed) << "frame " << i;
        r.h.Frames(1);
    }
    EXPECT_EQ(r.Flags(), "KCJR");
}

TEST(PlayerInputs, HoldingAfterTheJumpUsedTheRequestDoesNotRequestAgain) {
    Rig r;
    r.Action("Jump", InputPhase::Started, {1, 0});
    // The scene has no jump component, so the test clears the request itself. Half a second of
    // holding must then leave J cleared while the held flags K, C and R stay set.
    r.inputs->isJumpPressed = false;  // the jump used it
    r.h.Seconds(0.5);
    EXPECT_EQ(r.Flags(), "KC-R");
    r.Action("Jump", InputPhase::Canceled);
    r.Action("Jump", InputPhase::Started, {1, 0});
    EXPECT_EQ(r.Flags(), "KCJR") << "only a new press sets it";
}

TEST(PlayerInputs, EveryReleaseSourceClearsTheHeldFlags) {
    Rig r;
    r.Action("Jump", InputPhase::Started, {1, 0});
    // The press came from the bound action and the release comes from the button; further down the
    // pair is reversed. Both sources share one set of flags, so either can end a press begun by
    // the other.
    r.ButtonRelease();
    EXPECT_EQ(r.Flags(), "--J-");
    r.inputs->SetJumpPressedTrue();  // the on-screen jump button
    EXPECT_EQ(r.Flags(), "KCJR");
    r.Action("Jump", InputPhase::Canceled);
    EXPECT_EQ(r.Flags(), "--J-");
    r.h.Seconds(0.1);
    EXPECT_EQ(r.Flags(), "----");
}

TEST(PlayerInputs, ReleaseDuringAPauseClearsTheHeldFlagsButTheHoldWaitsForGameTime) {
    Rig r;
    r.Action("Jump", InputPhase::Started, {1, 0});
    // Frames still run at time scale 0, so the release callback arrives and clears the held flags,
    // while the hold, counted in game time, makes no progress.
    r.h.rt().SetTimeScale(0);
    r.Action("Jump", InputPhase::Canceled);
    EXPECT_EQ(r.Flags(), "--J-");
    r.h.Seconds(2);
    EXPECT_TRUE(r.inputs->isJumpPressed) << "the 0.075 s clear stands still at time scale 0";
    r.h.rt().SetTimeScale(1);
    r.h.Seconds(0.1);
    EXPECT_FALSE(r.inputs->isJumpPressed);
}

// Two releases in a row (keyboard, then the on-screen button) followed by a press within the
// hold: only the newest clear may be pending, so the press keeps its request.
class DoubleRelease : public ::testing::TestWithParam<bool> {};

TEST_P(DoubleRelease, APressAfterTwoReleasesIsNotDroppedByTheOlderClear) {
    const bool delayed = GetParam();
    Rig r(delayed ? R"(, "delayActive": true)" : "");
    if (delayed) {
        // Pressed at 0 (it lands at 0.1), released at 0.05 and again by the button at about
        // 0.067: the first clear would fall after the delayed press has landed.
        r.Action("Jump", InputPhase::Started, {1, 0});
        r.h.Frames(2);
        r.Action("Jump", InputPhase::Canceled);
        r.h.Frames(1);
        r.ButtonRelease();
    } else {
        // Released, released again by the button 0.033 s later, pressed again 0.033 s after
        // that: the first clear would fall after the new press.
        r.Action("Jump", InputPhase::Started, {1, 0});
        r.Action("Jump", InputPhase::Canceled);
        r.h.Frames(2);
        r.ButtonRelease();
        r.h.Frames(1);
        r.Action("Jump", InputPhase::Started, {1, 0});
    }
    // Long enough to outlast both clears. In the plain case they would fall 0.075 s and 0.108 s
    // after the first release, with the new press at 0.067 s. In the delayed case they would fall
    // at 0.125 s and 0.142 s, with the press landing at 0.1 s.
    r.h.Seconds(0.3);
    EXPECT_EQ(r.Flags(), "KCJR");
}

INSTANTIATE_TEST_SUITE_P(Levels, DoubleRelease, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Delayed" : "Plain"; });

// --- delayed input ------------------------------------------------------------------------

TEST(PlayerInputs, DelayedMovesArriveLateInTheirOrderAndSpacing) {
    Rig r(R"(, "delayActive": true)");
    // Written between frames, as the auto-run and the arrows do, at frames 0, 3 and 9.
    const std::vector<std::pair<int, float>> writes = {{0, 1.0f}, {3, -1.0f}, {9, 0.5f}};
    std::vector<float> seen;
    for (int frame = 0; frame < 30; ++frame) {
        // The second write is made while the first is still waiting, so the delay has to hold
        // several values at once and not just the latest.
        for (const auto& [at, value] : writes)
            if (at == frame) r.inputs->MoveInput(value);
        r.h.Frames(1);
        seen.push_back(r.inputs->MoveInput());
    }
    // 0.1 s is 6 frames of 1/60 s: a write before frame n shows after frame n + 5.
    auto firstFrameWith = [&](float v) {
        // Comparing floats with == works here because 1, -1 and 0.5 are exact in binary. A value
        // that never arrives gives -1, which matches none of the expected frames.
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == v) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(seen[4], 0.0f) << "nothing arrives before the delay";
    // Writes at 0, 3 and 9 show at 5, 8 and 14, so the gaps of 3 and 6 frames survive the delay.
    EXPECT_EQ(firstFrameWith(1.0f), 5);
    EXPECT_EQ(firstFrameWith(-1.0f), 8);
    EXPECT_EQ(firstFrameWith(0.5f), 14);
    EXPECT_EQ(seen.back(), 0.5f);
}

TEST(PlayerInputs, DelayedTapLeavesAllFourFlagsSetUntilTheNextRelease) {
    Rig r(R"(, "delayActive": true)");
    r.Action("Jump", InputPhase::Started, {1, 0});  // 0
    r.h.Frames(2);
    // Only the press is delayed. This release finds no flag to clear, and the press lands
    // afterwards with no release following it, so the flags stay set until the button is released
    // further down.
    r.Action("Jump", InputPhase::Canceled);  // 0.05 s later
    EXPECT_EQ(r.Flags(), "----") << "the press has not arrived yet";
    r.h.Frames(3);  // 0.1 s after the press
    EXPECT_EQ(r.Flags(), "KCJR");
    r.h.Seconds(0.5);
    EXPECT_EQ(r.Flags(), "KCJR");
    r.ButtonRelease();
    EXPECT_EQ(r.Flags(), "--J-");
}

TEST(PlayerInputs, DelayedWritesStandStillWhilePaused) {
    // The pause starts before any of the 0.2 s has run, so the 0.25 s after it has to cover the
    // whole delay.
    Rig r(R"(, "delayActive": true, "delayDuration": 0.2)");
    r.inputs->MoveInput(1);
    r.h.rt().SetTimeScale(0);
    r.h.Seconds(1);
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 0);
    r.h.rt().SetTimeScale(1);
    r.h.Seconds(0.25);
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 1);
}

// --- tilt ---------------------------------------------------------------------------------

struct TiltCase {
    float accelerationX;
    float sensitivity;
    float axis;
};

class Tilt : public ::testing::TestWithParam<TiltCase> {};

TEST_P(Tilt, WritesTheScaledAndClampedAccelerometerX) {
    // std::to_string writes a float with six decimals, such as 3.000000, which is still a valid
    // JSON number.
    Rig r(R"(, "tiltControlActive": true, "tiltSensitivity": )" + std::to_string(GetParam().sensitivity));
    engine::Input(r.h.rt()).InjectAcceleration({GetParam().accelerationX, -1, 0});
    r.h.Frames(2);
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), GetParam().axis);
}

INSTANTIATE_TEST_SUITE_P(Values, Tilt,
                         ::testing::Values(TiltCase{0.5f, 3, 1}, TiltCase{0.2f, 3, 0.6f},
                                           TiltCase{-0.2f, 3, -0.6f}, TiltCase{-1, 3, -1}, TiltCase{0, 3, 0},
                                           TiltCase{0.25f, 1, 0.25f}, TiltCase{-3, 0.5f, -1}));

TEST(PlayerInputs, TiltReplacesOtherWritesEveryFrameOnlyWhenSwitchedOn) {
    {
        Rig r;
        engine::Input(r.h.rt()).InjectAcceleration({0.5f, -1, 0});
        r.inputs->MoveInput(-0.25f);
        r.h.Frames(3);
        EXPECT_FLOAT_EQ(r.inputs->MoveInput(), -0.25f) << "tilt off: the accelerometer is ignored";
    }
    {
        Rig r(R"(, "tiltControlActive": true)");
        engine::Input(r.h.rt()).InjectAcceleration({0.1f, -1, 0});
        // Written before the frame so that tilt has something to replace. The result of 0.3 is 0.1
        // times the default sensitivity of 3.
        r.inputs->MoveInput(-1);
        r.h.Frames(1);
        EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 0.3f);
    }
}

TEST(PlayerInputs, TiltIsDelayedOnADelayedLevel) {
    Rig r(R"(, "tiltControlActive": true, "delayActive": true)");
    engine::Input(r.h.rt()).InjectAcceleration({1, -1, 0});
    // Three frames are 0.05 s, short of the default delay of 0.1 s. The further 0.15 s passes it,
    // and 1 * 3 arrives limited to 1.
    r.h.Frames(3);
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 0);
    r.h.Seconds(0.15);
    EXPECT_FLOAT_EQ(r.inputs->MoveInput(), 1);
}

}  // namespace
