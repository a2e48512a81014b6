#pragma once
// The character's heart beat. Records the level as the current one when it starts, then every
// frame keeps the character upright and calls movement, jump and animation with the input state
// and the ground sensor, and pushes the character along on ice. Freezing the character means
// switching this component off.

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

class IsGroundedController;
class PlayerAnimationController;
class PlayerInputs;
class PlayerJumpController;
class PlayerMovementController;

class PlayerGlobalController : public engine::Component {
    ENGINE_COMPONENT(PlayerGlobalController)
private:
    engine::Handle<PlayerInputs> playerInputs;

public:
    // The root's own rigid body; set by the code when the driver starts.
    engine::Handle<engine::Rigidbody2D> rb2d;

private:
    engine::Handle<engine::Animator> animator;
    engine::Handle<PlayerMovementController> playerMovementController;
    engine::Handle<PlayerJumpController> playerJumpController;
    engine::Handle<IsGroundedController> isGroundedController;
    engine::Handle<PlayerAnimationController> playerAnimationController;
    engine::Handle<engine::GameObject> playerSprite;

public:
    // Footstep sound handed to movement.
    engine::AudioClip run;
    // Jump sound handed to the jump.
    engine::AudioClip jump;

    // Speed of the push on ice, in the facing direction.
    static constexpr float kIcePush = 3;

    void Fields(engine::FieldVisitor& f) override;

    void Start() override;
    void Update() override;

private:
    void StoreCurrentLevel();
    void ReportMissing();
};

}  // namespace fakeout
