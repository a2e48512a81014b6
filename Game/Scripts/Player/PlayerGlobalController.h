#pragma once
// The character's heart beat. Records the level as the current one when it starts, then every
// frame keeps the character upright and calls movement, jump and animation with the input state
// and the ground sensor, and pushes the character along on ice. Freezing the character means
// switching this component off.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Animator;
class Rigidbody2D;
class Runtime;
}  // namespace engine

namespace fakeout {

class IsGroundedController;
class PlayerAnimationController;
class PlayerInputs;
class PlayerJumpController;
class PlayerMovementController;

class PlayerGlobalController : public engine::Component {
    ENGINE_COMPONENT(PlayerGlobalController)
public:
    // Footstep sound handed to movement.
    engine::AudioClip run;
    // Jump sound handed to the jump.
    engine::AudioClip jump;

    // Speed of the push on ice, in the facing direction, in units per second.
    static constexpr float kIcePush = 3;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

private:
    void StoreCurrentLevel();
    void ReportMissing();

    // The collaborators, found once at start; the character runs on what it has.
    engine::Handle<engine::Rigidbody2D> rb2d;
    engine::Handle<PlayerInputs> playerInputs;
    engine::Handle<engine::GameObject> playerSprite;
    engine::Handle<engine::Animator> animator;
    engine::Handle<PlayerMovementController> playerMovementController;
    engine::Handle<PlayerJumpController> playerJumpController;
    engine::Handle<IsGroundedController> isGroundedController;
    engine::Handle<PlayerAnimationController> playerAnimationController;

    // What the handles above give, kept until the runtime next lets something go.
    struct Collaborators {
        engine::Rigidbody2D* body = nullptr;
        PlayerInputs* inputs = nullptr;
        engine::Animator* animator = nullptr;
        PlayerMovementController* movement = nullptr;
        PlayerJumpController* jumper = nullptr;
        IsGroundedController* ground = nullptr;
        PlayerAnimationController* animation = nullptr;
    };
    const Collaborators& Current(const engine::Runtime& rt);
    engine::KeptFromHandles<Collaborators> current_;
};

}  // namespace fakeout
