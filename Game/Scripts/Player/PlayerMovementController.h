#pragma once
// Horizontal movement: turns the move axis into a horizontal speed, faces the character the way
// it moves and plays footsteps on the ground. Carries three per-level handicaps: auto-run, death
// when standing idle and random lunatic bursts.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/UI/UI.h"

namespace fakeout {

class PlayerInputs;
class PlayerGlobalController;

class PlayerMovementController : public engine::Component {
    ENGINE_COMPONENT(PlayerMovementController)
public:
    // Auto-run: the character runs by itself and turns back at walls.
    bool noIdleRun = false;

private:
    bool right = true;

public:
    // The input Move used this frame (after a burst); the driver animates with it.
    float playerMovementMoveInput = 0;
    bool lunatic = false;

private:
    float moveSpeed = 5;

public:
    engine::Handle<engine::Slider> speedSlider;
    bool useSliderSpeed = false;
    // Running on the ground: footsteps are due.
    bool condition = false;

private:
    engine::RoutineHandle soundRoutine;
    engine::Handle<PlayerInputs> playerInputs;
    float lunaticMove = 0;

public:
    // Death when standing still for idleThreshold seconds after the first movement.
    bool dieIfIdle = false;

private:
    bool firstMovementDetected = false;
    float idleTimer = 0;

public:
    float idleThreshold = 0.2f;

private:
    engine::Handle<engine::Rigidbody2D> cachedRb2D;

public:
    // Speeds below this (either axis) count as standing still for the idle watch.
    static constexpr float kIdleSpeed = 0.01f;
    static constexpr float kFootstepInterval = 0.2f;

    void Fields(engine::FieldVisitor& f) override;

    void Start() override;
    void Update() override;

    // Called by the driver every frame it is on.
    void Move(float moveInput, engine::Rigidbody2D* rb2d, bool isGrounded,
              const engine::AudioClip& audioClip);
    // Slows the character down, never below 1 unit per second.
    void DecreaseSpeed(float amount);

    float MoveSpeed() const { return moveSpeed; }

private:
    void Flip(float moveInput);
    engine::Routine FootSteps(engine::AudioClip clip);
    engine::Routine LunaticBursts();
    bool DriverRunning() const;

    engine::Handle<PlayerGlobalController> driver;
    bool deadObjectMissingLogged = false;
};

}  // namespace fakeout
