#include "Game/Scripts/Player/PlayerInputs.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerInputs);

void PlayerInputs::Fields(engine::FieldVisitor& f) {
    f("tiltControlActive", tiltControlActive);
    f("tiltSensitivity", tiltSensitivity);
    f("delayActive", delayActive);
    f("delayDuration", delayDuration);
}

void PlayerInputs::DeclareMethods(engine::MethodTable<PlayerInputs>& m) {
    m("OnMove", &PlayerInputs::OnMove);
    m("OnJump", &PlayerInputs::OnJump);
    m("OnInteract", &PlayerInputs::OnInteract);
    m("MoveInput", static_cast<void (PlayerInputs::*)(float)>(&PlayerInputs::MoveInput));
    m("SetJumpPressedTrue", &PlayerInputs::SetJumpPressedTrue);
    m("SetJumpPressedFalse", &PlayerInputs::SetJumpPressedFalse);
    m("SetJumpPressedFalseDalay", &PlayerInputs::SetJumpPressedFalseDalay);
}

void PlayerInputs::Update() {
    UpdateTiltInput();
}

bool PlayerInputs::CanStartRoutines() const {
    return gameObject()->activeInHierarchy() && !IsDestroyed();
}

void PlayerInputs::MoveInput(float value) {
    if (!delayActive) {
        _moveInput = value;
        return;
    }
    // Each write waits on its own, so the whole sequence replays late with its spacing.
    if (CanStartRoutines()) StartRoutine(DelayedMoveInput(value));
}

engine::Routine PlayerInputs::DelayedMoveInput(float value) {
    co_await engine::WaitForSeconds(delayDuration);
    _moveInput = value;
}

void PlayerInputs::SetJumpPressedTrue() {
    if (!delayActive) {
        ImmediateJumpTrue();
        return;
    }
    if (CanStartRoutines()) StartRoutine(DelayedJumpTrue());
}

engine::Routine PlayerInputs::DelayedJumpTrue() {
    co_await engine::WaitForSeconds(delayDuration);
    ImmediateJumpTrue();
}

void PlayerInputs::ImmediateJumpTrue() {
    // A new press keeps the request: the pending clear of the last release is cancelled.
    StopRoutine(_jumpRoutine);
    isKeyCombinationJump = true;
    isColorChange = true;
    isJumpPressed = true;
    isJumpRotatation = true;
}

void PlayerInputs::SetJumpPressedFalse() {
    isJumpRotatation = false;
    isKeyCombinationJump = false;
    isColorChange = false;
}

void PlayerInputs::SetJumpPressedFalseDalay() {
    // Only one clear may be pending: an older one left running (two releases in a row, from
    // the keyboard and the on-screen button, or around a delayed press) would otherwise drop
    // a press that only cancelled the newer one.
    StopRoutine(_jumpRoutine);
    if (CanStartRoutines()) _jumpRoutine = StartRoutine(JumpIsJumpPressedFalse());
}

engine::Routine PlayerInputs::JumpIsJumpPressedFalse() {
    co_await engine::WaitForSeconds(kJumpReleaseHold);
    isJumpPressed = false;
}

void PlayerInputs::OnMove(const engine::InputContext& context) {
    MoveInput(context.ReadVec2().x);
}

void PlayerInputs::OnJump(const engine::InputContext& context) {
    if (context.started()) {
        SetJumpPressedTrue();
    } else if (context.canceled()) {
        // Releases are never delayed, also on a delayed level.
        SetJumpPressedFalse();
        SetJumpPressedFalseDalay();
    }
}

void PlayerInputs::OnInteract(const engine::InputContext& context) {
    if (context.started())
        isInteractPressed = true;
    else if (context.canceled())
        isInteractPressed = false;
}

void PlayerInputs::UpdateTiltInput() {
    if (!tiltControlActive) return;
    const float tilt = engine::Input(runtime()).acceleration().x * tiltSensitivity;
    // Through the property, so a delayed level delays tilt too.
    MoveInput(engine::mathf::Clamp(tilt, -1.0f, 1.0f));
}

}  // namespace fakeout
