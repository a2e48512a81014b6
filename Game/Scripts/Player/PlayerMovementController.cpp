/*
 * Moves the character sideways and runs the level's movement handicaps. The driver calls Move,
 * which sets the velocity, the facing direction and the footsteps, with a running burst replacing
 * the input. Update works beside it: auto-run writes its direction into PlayerInputs, and the idle
 * check watches the body and the first movement that Move recorded. Two routines carry the timed
 * parts, one for footsteps and one for bursts.
 */
#include "Game/Scripts/Player/PlayerMovementController.h"

#include <cmath>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Global/ForwardController.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerGlobalController.h"
#include "Game/Scripts/Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerMovementController);

void PlayerMovementController::Fields(engine::FieldVisitor& f) {
    f("noIdleRun", noIdleRun);
    f("playerMovementMoveInput", playerMovementMoveInput);
    f("lunatic", lunatic);
    f("moveSpeed", moveSpeed);
    f("speedSlider", speedSlider);
    f("useSliderSpeed", useSliderSpeed);
    f("condition", condition);
    f("dieIfIdle", dieIfIdle);
    f("idleThreshold", idleThreshold);
}

void PlayerMovementController::Start() {
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    if (!playerInputs)
        log().Error("PlayerMovementController on \"" + gameObject()->Path() +
                    "\": no active object tagged \"PlayerInputs\" with a PlayerInputs; auto-run is off");
    driver.Reset(gameObject()->GetComponent<PlayerGlobalController>());
    if (lunatic) StartRoutine(LunaticBursts());
}

void PlayerMovementController::Move(float moveInput, engine::Rigidbody2D* rb2d, bool isGrounded,
                                    const engine::AudioClip& audioClip) {
    playerMovementMoveInput = moveInput;
    float speed = useSliderSpeed && speedSlider ? speedSlider->value : moveSpeed;

    // Footsteps follow the player's own input, not a burst.
    float vy = rb2d ? rb2d->velocity().y : 0.0f;
    if (moveInput != 0 && isGrounded) {
        if (!condition) {
            // Set before the routine starts, as its loop runs only while this is true.
            condition = true;
            // A run that begins while rising or falling gets its footsteps only with the next run.
            if (vy > -0.1f && vy < 0.1f) soundRoutine = StartRoutine(FootSteps(audioClip));
        }
    } else if (condition) {
        condition = false;
        // Without the stop, a run resumed within the 0.2 s wait would find condition true again
        // and leave two footstep loops playing.
        soundRoutine.Stop();
    }

    if (lunatic && lunaticMove != 0) {
        moveInput = lunaticMove;
        playerMovementMoveInput = lunaticMove;
    }
    // Only x is replaced; keeping y preserves jumps and falls.
    if (rb2d) rb2d->SetVelocity({speed * moveInput, rb2d->velocity().y});
    Flip(moveInput);

    if (dieIfIdle) {
        cachedRb2D.Reset(rb2d);
        // A burst counts as the first movement too, since it has already replaced moveInput here.
        if (moveInput != 0 && !firstMovementDetected) {
            idleTimer = 0;
            firstMovementDetected = true;
        }
    }
}

void PlayerMovementController::Flip(float moveInput) {
    engine::Transform& t = transform();
    engine::Vec3 s = t.localScale();
    // Only a real turn is written: any scale write marks the body moved, and the physics would
    // then sync the character's pose every frame it runs.
    if (moveInput > 0 && s.x != 1)
        t.SetLocalScale({1, s.y, s.z});
    else if (moveInput < 0 && s.x != -1)
        t.SetLocalScale({-1, s.y, s.z});
}

// From 5, an amount of 3 gives 2, and another 3 gives 1 rather than -1. The slider gets the new
// value because Move then reads it instead of moveSpeed.
void PlayerMovementController::DecreaseSpeed(float amount) {
    moveSpeed = moveSpeed - amount < 1 ? 1 : moveSpeed - amount;
    if (useSliderSpeed && speedSlider) speedSlider->SetValue(moveSpeed);
}

bool PlayerMovementController::DriverRunning() const {
    return driver && driver->isActiveAndEnabled();
}

void PlayerMovementController::Update() {
    if (noIdleRun) {
        if (ForwardController::forwardActive) {
            // Used up here, so one signal gives one turn.
            ForwardController::forwardActive = false;
            right = !right;
        }
        if (playerInputs) playerInputs->MoveInput(right ? 1.0f : -1.0f);
    }

    // A character frozen by a door, a dialogue or the pause panel is not idle by choice.
    if (dieIfIdle && firstMovementDetected && cachedRb2D && DriverRunning()) {
        engine::Vec2 v = cachedRb2D->velocity();
        if (std::fabs(v.x) < kIdleSpeed && std::fabs(v.y) < kIdleSpeed) {
            // At 0.06 s a frame and a threshold of 0.2, the fourth still frame reaches 0.24 and
            // kills.
            idleTimer += time().deltaTime;
            if (idleTimer >= idleThreshold) {
                // Makes the kill fire once; the next non-zero input in Move arms it again.
                firstMovementDetected = false;
                DamagedObjects::KillThroughDeadObject(*this);
            }
        } else {
            idleTimer = 0;
        }
    }
}

// Takes the clip by value because the routine outlives the call to Move that passed it by
// reference.
engine::Routine PlayerMovementController::FootSteps(engine::AudioClip clip) {
    while (condition) {
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(clip, nullptr, 1.0f);
        co_await engine::WaitForSeconds(kFootstepInterval);
    }
}

// One calm spell and burst together last about 2.2 to 3.4 s. The lunatic switch is tested only
// between rounds, and Move ignores a leftover burst once it is off.
engine::Routine PlayerMovementController::LunaticBursts() {
    while (lunatic) {
        co_await engine::WaitForSeconds(random().Range(kBurstCalmMin, kBurstCalmMax));
        lunaticMove = random().Range(0, 2) == 1 ? 1.0f : -1.0f;
        co_await engine::WaitForSeconds(random().Range(kBurstMin, kBurstMax));
        lunaticMove = 0;
    }
}

}  // namespace fakeout
