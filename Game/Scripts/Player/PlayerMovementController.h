#pragma once
// Horizontal movement: turns the move axis into a horizontal speed, faces the character the way
// it moves and plays footsteps on the ground. Carries three per-level handicaps: auto-run, death
// when standing idle and random lunatic bursts.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
struct AudioClip;
class Rigidbody2D;
class Slider;
}  // namespace engine

namespace fakeout {

class PlayerInputs;
class PlayerGlobalController;

class PlayerMovementController : public engine::Component {
    ENGINE_COMPONENT(PlayerMovementController)
public:
    // Horizontal speed at full input, in units per second; DecreaseSpeed lowers it.
    float moveSpeed = 5;
    // Takes the speed from speedSlider's value (units per second) instead of moveSpeed.
    bool useSliderSpeed = false;
    // The on-screen slider of the speed level; DecreaseSpeed moves it along.
    engine::Handle<engine::Slider> speedSlider;
    // Auto-run: the character runs by itself and turns back at walls.
    bool noIdleRun = false;
    // Random bursts take over the move input, left or right (see the kBurst constants).
    bool lunatic = false;
    // Death when standing still for idleThreshold after the first movement.
    bool dieIfIdle = false;
    // How long the character may stand still on an idle level, in seconds.
    float idleThreshold = 0.2f;
    // The move input used this frame, -1..1 (after a burst); the driver animates with it.
    float playerMovementMoveInput = 0;
    // Running on the ground: footsteps are due.
    bool condition = false;

    // Speeds below this (either axis), in units per second, count as standing still.
    static constexpr float kIdleSpeed = 0.01f;
    // Time between two footsteps, in seconds.
    static constexpr float kFootstepInterval = 0.2f;
    // A lunatic level's calm spells and bursts last a random time in these ranges, in seconds.
    static constexpr float kBurstCalmMin = 1.0f;
    static constexpr float kBurstCalmMax = 2.0f;
    static constexpr float kBurstMin = 1.2f;
    static constexpr float kBurstMax = 1.4f;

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

    engine::Handle<PlayerInputs> playerInputs;
    engine::Handle<PlayerGlobalController> driver;
    // The body handed over by the driver, watched by the idle death between two moves.
    engine::Handle<engine::Rigidbody2D> cachedRb2D;
    engine::RoutineHandle soundRoutine;
    // The auto-run's direction.
    bool right = true;
    // The burst's input while one runs, otherwise 0.
    float lunaticMove = 0;
    bool firstMovementDetected = false;
    float idleTimer = 0;
    // Handed to the shared kill entry, which names a missing kill service once per caller.
};

}  // namespace fakeout
