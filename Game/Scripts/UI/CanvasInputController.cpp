/*
 * Touch events become calls on one PlayerInputs object, which Start finds by tag and the handlers
 * reach through Inputs(). The arrow handlers record which arrow is held and send a direction: -1,
 * 1, or 0 on release. Update reads those two flags and, where rightLeftJump is set, goes through
 * the same jump handler as a real press. Every press handler asks for a pulse; the release
 * handlers do not.
 */
#include "UI/CanvasInputController.h"

#include "Engine/App/App.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Global/PrefKeys.h"
#include "Global/Tags.h"
#include "Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(CanvasInputController);

void PressVibrate(engine::Component& from, int milliseconds) {
    // Read afresh at every press, so a change in the settings applies at the next press.
    if (from.prefs().GetInt(prefkeys::kVibrationOn, 1) == 1)
        engine::App(from.runtime()).Vibrate(milliseconds);
}

void CanvasInputController::Fields(engine::FieldVisitor& f) {
    f("rightLeftJump", rightLeftJump);
}

// Scene events refer to the handlers by these strings, so a renamed method must keep its string or
// the scene data must change with it.
void CanvasInputController::DeclareMethods(engine::MethodTable<CanvasInputController>& m) {
    m("OnUILeftDown", &CanvasInputController::OnUILeftDown);
    m("OnUILeftUp", &CanvasInputController::OnUILeftUp);
    m("OnUIRightDown", &CanvasInputController::OnUIRightDown);
    m("OnUIRightUp", &CanvasInputController::OnUIRightUp);
    m("OnUIJumpDown", &CanvasInputController::OnUIJumpDown);
    m("OnUIJumpUp", &CanvasInputController::OnUIJumpUp);
    m("OnUIInteractDown", &CanvasInputController::OnUIInteractDown);
    m("OnUIInteractUp", &CanvasInputController::OnUIInteractUp);
}

void CanvasInputController::Start() {
    engine::App(runtime()).InitHaptics();
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
}

// Resolves the handle at each use instead of keeping a raw pointer; the result can be null, so
// callers test it.
PlayerInputs* CanvasInputController::Inputs() {
    PlayerInputs* p = playerInputs.Get();
    // A scene without the character's input object: the buttons do nothing, once reported.
    if (!p) log().ErrorOnce(this, "CanvasInputController: no object tagged \"PlayerInputs\" in the scene");
    return p;
}

void CanvasInputController::Update() {
    if (rightLeftJump && rightActive && leftActive) OnUIJumpDown();
}

void CanvasInputController::ButtonVibrate() {
    PressVibrate(*this);
}

void CanvasInputController::OnUILeftDown() {
    // Set before the input object is looked up, so Update's test depends on the buttons alone.
    leftActive = true;
    if (auto* p = Inputs()) p->MoveInput(-1);
    ButtonVibrate();
}

void CanvasInputController::OnUILeftUp() {
    leftActive = false;
    if (auto* p = Inputs()) p->MoveInput(0);
}

void CanvasInputController::OnUIRightDown() {
    rightActive = true;
    if (auto* p = Inputs()) p->MoveInput(1);
    ButtonVibrate();
}

void CanvasInputController::OnUIRightUp() {
    rightActive = false;
    if (auto* p = Inputs()) p->MoveInput(0);
}

void CanvasInputController::OnUIJumpDown() {
    if (auto* p = Inputs()) p->SetJumpPressedTrue();
    ButtonVibrate();
}

void CanvasInputController::OnUIJumpUp() {
    if (auto* p = Inputs()) {
        p->SetJumpPressedFalse();
        p->SetJumpPressedFalseDalay();
    }
}

void CanvasInputController::OnUIInteractDown() {
    // A held state rather than a single event: it stays true until OnUIInteractUp clears it.
    if (auto* p = Inputs()) p->isInteractPressed = true;
    ButtonVibrate();
}

void CanvasInputController::OnUIInteractUp() {
    if (auto* p = Inputs()) p->isInteractPressed = false;
}

}  // namespace fakeout
