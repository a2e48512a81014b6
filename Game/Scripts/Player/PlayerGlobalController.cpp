#include "Game/Scripts/Player/PlayerGlobalController.h"

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Scripts/Global/PrefKeys.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/IsGroundedController.h"
#include "Game/Scripts/Player/PlayerAnimationController.h"
#include "Game/Scripts/Player/PlayerInputs.h"
#include "Game/Scripts/Player/PlayerJumpController.h"
#include "Game/Scripts/Player/PlayerMovementController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerGlobalController);

namespace {
// The length test comes first because the subtraction would wrap for a shorter string, as with
// "L3" against "Plus".
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

void PlayerGlobalController::Fields(engine::FieldVisitor& f) {
    f("run", run);
    f("jump", jump);
}

void PlayerGlobalController::StoreCurrentLevel() {
    // A level's variants ("L3Plus", "L3Back") keep the name of the level that led there.
    const std::string& scene = runtime().ActiveSceneName();
    if (EndsWith(scene, "Plus") || EndsWith(scene, "Back")) return;
    prefs().SetString(prefkeys::kCurrentLevel, scene);
    prefs().Save();
}

void PlayerGlobalController::Start() {
    StoreCurrentLevel();
    engine::Runtime& rt = runtime();
    playerSprite.Reset(rt.FindWithTag(tags::kPlayerSprite));
    playerInputs.Reset(rt.FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    rb2d.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    if (playerSprite) animator.Reset(playerSprite->GetComponent<engine::Animator>());
    playerMovementController.Reset(gameObject()->GetComponent<PlayerMovementController>());
    playerJumpController.Reset(gameObject()->GetComponent<PlayerJumpController>());
    if (playerSprite)
        playerAnimationController.Reset(playerSprite->GetComponent<PlayerAnimationController>());
    isGroundedController.Reset(rt.FindComponentWithTag<IsGroundedController>(tags::kIsGroundedController));
    current_.Forget();
    ReportMissing();
}

const PlayerGlobalController::Collaborators& PlayerGlobalController::Current(const engine::Runtime& rt) {
    return current_.Get(rt.Releases(), [&](Collaborators& c) {
        c.body = rb2d.Get();
        c.inputs = playerInputs.Get();
        c.animator = animator.Get();
        c.movement = playerMovementController.Get();
        c.jumper = playerJumpController.Get();
        c.ground = isGroundedController.Get();
        c.animation = playerAnimationController.Get();
    });
}

void PlayerGlobalController::ReportMissing() {
    // The character keeps running on what it has; each missing collaborator is named once.
    std::vector<std::string> missing;
    if (!playerInputs) missing.emplace_back("a PlayerInputs on an object tagged \"PlayerInputs\"");
    if (!rb2d) missing.emplace_back("a Rigidbody2D on its own object");
    if (!animator) missing.emplace_back("an Animator on an object tagged \"PlayerSprite\"");
    if (!playerAnimationController)
        missing.emplace_back("a PlayerAnimationController on an object tagged \"PlayerSprite\"");
    if (!playerMovementController) missing.emplace_back("a PlayerMovementController on its own object");
    if (!playerJumpController) missing.emplace_back("a PlayerJumpController on its own object");
    if (!isGroundedController)
        missing.emplace_back("an IsGroundedController on an object tagged \"IsGroundedController\"");
    if (missing.empty()) return;
    std::string text = "PlayerGlobalController on \"" + gameObject()->Path() + "\" in scene \"" +
                       runtime().ActiveSceneName() + "\" has no ";
    for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
    log().Error(text + "; those steps are skipped");
}

void PlayerGlobalController::Update() {
    engine::Transform& t = transform();
    // Upright in the world: a rider of a turned parent or a rotating platform must not turn
    // with it, so the world angle is read and undone, not the local one.
    if (engine::mathf::Repeat(t.rotationZ(), 360.0f) != 0.0f) {
        t.SetLocalEulerAngles({0, 0, t.localEulerAngles().z});
        t.SetRotationZ(0);
    }

    // The collaborators are asked for once: none can go before the frame ends, as destruction
    // waits for it.
    const engine::Runtime& rt = runtime();
    const Collaborators& now = Current(rt);
    IsGroundedController* ground = now.ground;
    PlayerInputs* inputs = now.inputs;
    PlayerMovementController* movement = now.movement;
    engine::Rigidbody2D* body = now.body;

    // Without a sensor or an input state the character stands on nothing and hears nothing.
    bool noGround = false, noJump = false, noColor = false;
    bool& isGround = ground ? ground->isGround : noGround;
    bool& isJumpPressed = inputs ? inputs->isJumpPressed : noJump;
    bool& isColorChange = inputs ? inputs->isColorChange : noColor;

    float moveInput = inputs ? inputs->MoveInput() : 0.0f;
    if (movement) movement->Move(moveInput, body, isGround, run);
    // Those below are asked for after the steps before them, as they always were.
    if (PlayerJumpController* jumper = Current(rt).jumper)
        jumper->Jump(body, isGround, isJumpPressed, isColorChange, jump);
    PlayerAnimationController* animation = Current(rt).animation;
    if (animation && body) {
        float used = movement ? movement->playerMovementMoveInput : moveInput;
        animation->AnimationUpdate(Current(rt).animator, used, body->velocity().y);
    }

    // Movement writes speed x input every frame, so a character on ice without input slides on
    // the way it faces and never comes to rest.
    if (body && ground && ground->isIceGround && body->velocity().x == 0.0f)
        body->SetVelocity({t.localScale().x * kIcePush, body->velocity().y});
}

}  // namespace fakeout
