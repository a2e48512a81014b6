/*
 * Calls the press and release handlers of CanvasInputController directly and checks what they
 * leave in PlayerInputs and which vibration pulses the App module records. Each scene is a small
 * piece of JSON; most tests load it through Make, which runs one frame and hands back a Rig of
 * pointers into the scene. Flags written by a handler can be read at once, while effects of
 * holding a button or of a delay need frames to pass. The last test covers InteractButton, which
 * shows and hides its own button object.
 */
#include <gtest/gtest.h>

#include "Engine/App/App.h"
#include "Player/PlayerInputs.h"
#include "Support/Harness.h"
#include "UI/CanvasInputController.h"
#include "UI/InteractButton.h"

using fakeout::CanvasInputController;
using fakeout::InteractButton;
using fakeout::PlayerInputs;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Builds the scene text, with `trick` written into the controller's "rightLeftJump" field. The
// "#ib" of the InteractButton refers to the child whose id is "ib".
std::string Controls(bool trick) {
    return SceneJson(std::string(R"([
      {"name": "Inputs", "tag": "PlayerInputs", "components": [{"type": "PlayerInputs"}]},
      {"name": "Canvas", "components": [{"type": "CanvasInputController", "rightLeftJump": )") +
                     (trick ? "true" : "false") + R"(}]},
      {"name": "Interact", "tag": "InteractButton", "components": [{"type": "InteractButton", "button": "#ib"}],
       "children": [{"name": "Interact Face", "id": "ib"}]}
    ])");
}

// The pointers belong to the scene loaded in the Harness and must not outlive it. pulses() is a
// running total, so tests compare it before and after.
struct Rig {
    CanvasInputController* controls;
    PlayerInputs* inputs;
    size_t pulses(Harness& h) const { return engine::App(h.rt()).pulses().size(); }
};

// Anything a component should find at its start, such as a stored preference, has to be set on the
// Harness before this call, because the scene is loaded and run for a frame here.
Rig Make(Harness& h, bool trick) {
    h.LoadText(Controls(trick));
    h.Frames(1);
    return {h.Find("Canvas")->GetComponent<CanvasInputController>(),
            h.Find("Inputs")->GetComponent<PlayerInputs>()};
}

TEST(CanvasInput, TheLastArrowPressedWinsAndReleasingEitherStops) {
    Harness h;
    Rig r = Make(h, false);
    r.controls->OnUILeftDown();
    h.Frames(1);
    EXPECT_EQ(r.inputs->MoveInput(), -1);
    r.controls->OnUIRightDown();
    h.Frames(1);
    EXPECT_EQ(r.inputs->MoveInput(), 1);
    r.controls->OnUIRightUp();
    // Several frames, to show that the left arrow, never released, does not take over again later.
    h.Frames(3);
    EXPECT_EQ(r.inputs->MoveInput(), 0) << "left is still held, yet the character stops";
    EXPECT_FALSE(r.inputs->isJumpPressed) << "no trick on this level: both arrows never jump";
    r.controls->OnUILeftDown();
    r.controls->OnUILeftUp();
    EXPECT_EQ(r.inputs->MoveInput(), 0);
}

TEST(CanvasInput, BothArrowsHeldOnATrickLevelJumpEveryFrame) {
    Harness h;
    Rig r = Make(h, true);
    r.controls->OnUILeftDown();
    r.controls->OnUIRightDown();
    // Read after the two presses, because each press gives a pulse of its own; what follows counts
    // only the pulses of the held pair.
    const size_t before = r.pulses(h);
    h.Frames(5);
    EXPECT_TRUE(r.inputs->isJumpPressed);
    EXPECT_TRUE(r.inputs->isColorChange);
    EXPECT_EQ(r.pulses(h) - before, 5u) << "one pulse per frame while both are held";
    r.controls->OnUILeftUp();
    const size_t after = r.pulses(h);
    h.Frames(5);
    EXPECT_EQ(r.pulses(h), after);
    EXPECT_TRUE(r.inputs->isJumpPressed) << "stays until used or released by the jump button";
}

TEST(CanvasInput, JumpReleaseClearsHeldFlagsAtOnceAndTheRequestLater) {
    Harness h;
    // With frames of 0.01 s the two waits below are about 5 frames each: the jump request outlives
    // the first and is gone after the second, so it ends between 0.05 and 0.1 s after the release.
    h.SetFrameTime(0.01);
    Rig r = Make(h, false);
    r.controls->OnUIJumpDown();
    EXPECT_TRUE(r.inputs->isJumpPressed && r.inputs->isColorChange && r.inputs->isKeyCombinationJump &&
                r.inputs->isJumpRotatation);
    r.controls->OnUIJumpUp();
    EXPECT_FALSE(r.inputs->isColorChange || r.inputs->isKeyCombinationJump || r.inputs->isJumpRotatation);
    EXPECT_TRUE(r.inputs->isJumpPressed);
    h.Seconds(0.05);
    EXPECT_TRUE(r.inputs->isJumpPressed);
    h.Seconds(0.05);
    EXPECT_FALSE(r.inputs->isJumpPressed);
}

struct VibrationCase {
    const char* what;
    int stored;  // -1: key missing
    size_t pulsesPerPress;
};

class CanvasInputVibration : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(CanvasInputVibration, PressesPulseOnlyWhenVibrationIsOn) {
    Harness h;
    if (GetParam().stored >= 0) h.prefs().SetInt("VibrationOn", GetParam().stored);
    Rig r = Make(h, false);
    const size_t before = r.pulses(h);
    r.controls->OnUILeftDown();
    r.controls->OnUILeftUp();
    r.controls->OnUIJumpDown();
    r.controls->OnUIJumpUp();
    r.controls->OnUIInteractDown();
    r.controls->OnUIInteractUp();
    // Three presses and three releases, yet the factor is 3: a release gives no pulse. With
    // vibration off the product is 0.
    EXPECT_EQ(r.pulses(h) - before, 3 * GetParam().pulsesPerPress);
    // back() on an empty list is undefined, so the length is checked only in the cases that pulse.
    if (GetParam().pulsesPerPress) {
        EXPECT_EQ(engine::App(h.rt()).pulses().back(), CanvasInputController::kPulseMilliseconds);
    }
}

// A missing key counts as on, and of the stored values tried only 1 does: 2 is treated like 0.
INSTANTIATE_TEST_SUITE_P(Settings, CanvasInputVibration,
                         ::testing::Values(VibrationCase{"missing", -1, 1}, VibrationCase{"on", 1, 1},
                                           VibrationCase{"off", 0, 0}, VibrationCase{"other", 2, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(CanvasInput, InteractPressAndReleaseWriteTheFlag) {
    Harness h;
    Rig r = Make(h, false);
    r.controls->OnUIInteractDown();
    EXPECT_TRUE(r.inputs->isInteractPressed);
    r.controls->OnUIInteractUp();
    EXPECT_FALSE(r.inputs->isInteractPressed);
}

// A level without the character's input object: every button does nothing, and that is said once.
TEST(CanvasInput, WithoutTheInputObjectPressesDoNothingAndAreReportedOnce) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Canvas", "components": [{"type": "CanvasInputController"}]}])"));
    h.Frames(1);
    auto* controls = h.Find("Canvas")->GetComponent<CanvasInputController>();
    for (int i = 0; i < 3; ++i) {
        controls->OnUILeftDown();
        controls->OnUIJumpDown();
        controls->OnUIJumpUp();
        controls->OnUIInteractDown();
        h.Frames(1);
    }
    // Twelve calls over three frames leave exactly one error.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("no object tagged \"PlayerInputs\"", engine::LogLevel::Error));
}

TEST(InteractButtonTest, HiddenWhenTheLevelStartsAndSafeWithoutItsButton) {
    Harness h;
    Make(h, false);
    auto* ib = h.Tagged("InteractButton")->GetComponent<InteractButton>();
    engine::GameObject* face = h.Tagged("InteractButton")->FindChild("Interact Face");
    // The scene text does not switch the face off, so it is the component's start, during the
    // frame run in Make, that hid it.
    EXPECT_FALSE(face->activeSelf());
    ib->ButtonActive();
    EXPECT_TRUE(face->activeSelf());
    ib->ButtonPasive();
    EXPECT_FALSE(face->activeSelf());
    // The reference still names the destroyed object here, and the frame lets the destruction
    // finish. The Reset() further down tests the other case, a reference that names nothing.
    h.rt().Destroy(face);
    h.Frames(1);
    ib->ButtonActive();  // its button is gone: nothing happens
    ib->ButtonPasive();
    ib->button.Reset();
    ib->ButtonActive();
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
