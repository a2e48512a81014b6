#pragma once
// The character's shared input state (on the object tagged "PlayerInputs"): the move axis and
// the jump, colour and interact flags. Written by the move, jump and interact actions bound in
// scene data, by the on-screen controls, by tilt and by the auto-run; read, and partly cleared,
// by the character's controllers and the level objects.
//
// A jump press sets the four jump flags. A release clears the three "held" flags at once and
// the request itself 0.075 s later, unless a new press comes first; so a press made just
// before landing still jumps. On a delayed level, move writes and presses (not releases)
// arrive delayDuration seconds late, in their order. All timings are game time.

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

namespace engine {
struct InputContext;
}  // namespace engine

namespace fakeout {

class PlayerInputs : public engine::Component {
    ENGINE_COMPONENT(PlayerInputs)
public:
    // The device's tilt writes the move axis every frame.
    bool tiltControlActive = false;
    // Factor on the accelerometer's x (in g) before clamping to -1..1.
    float tiltSensitivity = 3;
    // Move writes and jump presses take effect delayDuration late.
    bool delayActive = false;
    // The lag of a delayed level, in seconds.
    float delayDuration = 0.1f;

    // How long a released jump request stays pending, in seconds.
    static constexpr float kJumpReleaseHold = 0.075f;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<PlayerInputs>& m);
    void Update() override;

    // The move axis, -1 (left) .. +1 (right): read at once; writes go through the delay rule.
    float MoveInput() const { return _moveInput; }
    void MoveInput(float value);

    // The jump press (delayed on a delayed level).
    void SetJumpPressedTrue();
    // The first half of a release: clears the three held flags at once, not the request.
    void SetJumpPressedFalse();
    // The second half of a release: clears the request after kJumpReleaseHold, unless a press
    // comes first. Replaces (stops) the pending clear of an earlier release.
    void SetJumpPressedFalseDalay();

    // Callbacks of the input actions.
    void OnMove(const engine::InputContext& context);
    void OnJump(const engine::InputContext& context);
    void OnInteract(const engine::InputContext& context);

    // The shared flags: written here, read and partly cleared by the other components.
    // Jump held; the input-combination puzzle and the stand-still countdown read it.
    bool isKeyCombinationJump = false;
    // Colour-change request, used up by the colour mode of the jump.
    bool isColorChange = false;
    // The jump request, used up by the jump.
    bool isJumpPressed = false;
    // Jump held; the rotating platform reads it.
    bool isJumpRotatation = false;
    // Interact held; the doors and the lever clear it when they act on it.
    bool isInteractPressed = false;

private:
    void ImmediateJumpTrue();
    void UpdateTiltInput();
    // Routines refuse to start on an inactive object; a write then has no delayed effect.
    bool CanStartRoutines() const;
    engine::Routine DelayedMoveInput(float value);
    engine::Routine DelayedJumpTrue();
    engine::Routine JumpIsJumpPressedFalse();

    float _moveInput = 0;
    // The held release: the pending clear of the request last started.
    engine::RoutineHandle _jumpRoutine;
};

}  // namespace fakeout
