/*
 * Turns jump requests into vertical speed and applies the level's jump tricks. Start looks up the
 * camera, sprites and ground sensor, then sets scale, gravity and jump speed for the chosen modes.
 * The driver hands Jump the sensor's and input state's flags by reference, and Jump tries the
 * colour cycle first, then the upside-down level, then a gravity zone and last the normal jump.
 * The trigger callbacks keep the zone flag that Jump tests, and flips and zone exits both build on
 * the gravity scale stored in Start.
 */
#include "Game/Scripts/Player/PlayerJumpController.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Global/CameraController.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/IsGroundedController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerJumpController);

void PlayerJumpController::Fields(engine::FieldVisitor& f) {
    f("cameraMoveJump", cameraMoveJump);
    f("alwaysJump", alwaysJump);
    f("alwaysJumpForce", alwaysJumpForce);
    f("jumpDead", jumpDead);
    f("jumpRightAndLeftChange", jumpRightAndLeftChange);
    f("colorActive", colorActive);
    f("activeColorType", activeColorType);
    f("colors", colors);
    f("maxJumpCpuntActive", maxJumpCpuntActive);
    f("maxJumpCount", maxJumpCount);
    f("jumpForce", jumpForce);
    f("allActiveReverseGravity", allActiveReverseGravity);
}

void PlayerJumpController::ReportOnce(std::string_view fault) {
    std::string text = "PlayerJumpController on \"" + gameObject()->Path() + "\" in scene \"" +
                       runtime().ActiveSceneName() + "\": ";
    text.append(fault);
    log().ErrorOnce(this, text);
}

void PlayerJumpController::Start() {
    engine::GameObject& root = *gameObject();
    camera.Reset(engine::Camera::main(runtime()));
    if (cameraMoveJump) {
        if (!camera)
            ReportOnce("no main camera to nudge");
        else if (auto* follow = camera->gameObject()->GetComponent<CameraController>())
            follow->SetEnabled(false);
    }

    isGroundedController.Reset(
        runtime().FindComponentWithTag<IsGroundedController>(tags::kIsGroundedController));

    if (engine::GameObject* jumper = root.FindChild("PlayerSpriteJumper")) {
        playerSpriteJumper.Reset(jumper);
        jumperAnimator.Reset(jumper->GetComponent<engine::Animator>());
        // Hidden by default; constant jumping shows it again further down, so this has to come
        // first.
        jumper->SetActive(false);
    }
    if (engine::GameObject* sprite = root.FindChild("PlayerSprite"))
        spriteRenderer.Reset(sprite->GetComponent<engine::SpriteRenderer>());

    if (alwaysJump) {
        if (spriteRenderer) spriteRenderer->SetEnabled(false);
        if (playerSpriteJumper)
            playerSpriteJumper->SetActive(true);
        else
            ReportOnce("constant jumping without a child named \"PlayerSpriteJumper\"");
        jumpForce = alwaysJumpForce;
    }

    auto* rb2d = root.GetComponent<engine::Rigidbody2D>();
    // Read before the modes below change the scale, because flips multiply this value and zone
    // exits restore it. Without a body it is 0.
    startGravity = rb2d ? rb2d->gravityScale : 0.0f;

    if (allActiveReverseGravity) {
        engine::Vec3 s = transform().localScale();
        transform().SetLocalScale({s.x, -s.y, 1});
        if (rb2d) rb2d->SetGravityScale(startGravity * -s.y);
    }

    // The colour mode's values win over the two switches above.
    if (colorActive) {
        ApplyColor();
        if (rb2d) {
            rb2d->SetLinearDrag(kColorDamping);
            rb2d->SetGravityScale(kColorGravity);
        }
        jumpForce = kColorJumpForce;
    }
}

void PlayerJumpController::ApplyColor() {
    if (colors.empty()) {
        ReportOnce("colour mode is on but \"colors\" is empty; the colour stays");
        return;
    }
    if (colorIndex >= static_cast<int>(colors.size())) colorIndex = 0;
    if (spriteRenderer) spriteRenderer->color = colors[colorIndex];
    activeColorType = static_cast<ColorType>(colorIndex);
}

// Keeps the jumper's animation bool true while the sensor reports no ground. Jump also sets it at
// take-off, without waiting for this update.
void PlayerJumpController::Update() {
    if (alwaysJump && jumperAnimator && isGroundedController)
        jumperAnimator->SetBool(jumpParameter.Of(*jumperAnimator), !isGroundedController->isGroundControl);
}

void PlayerJumpController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kGravity)) gravity = true;
}

// Undoes any flip made in the zone: y scale goes to 1 and gravity to its start value, while x
// keeps the facing direction.
void PlayerJumpController::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kGravity)) return;
    gravity = false;
    engine::Vec3 s = transform().localScale();
    transform().SetLocalScale({s.x, 1, 1});
    if (auto* rb2d = gameObject()->GetComponent<engine::Rigidbody2D>()) rb2d->SetGravityScale(startGravity);
}

void PlayerJumpController::Jump(engine::Rigidbody2D* rigidbody2D, bool& isGrounded, bool& jumpInput,
                                bool& colorChange, const engine::AudioClip& audioClip) {
    // Every press cycles the colour, in the air too, before this frame's jump.
    if (colorChange && colorActive) {
        if (!colors.empty()) colorIndex = (colorIndex + 1) % static_cast<int>(colors.size());
        ApplyColor();
        // Cleared so that one press gives one colour step, not one per frame.
        colorChange = false;
    }

    // This branch always returns, so the zone flip, camera nudge, killing jump, arrow swap and
    // jump limit below are not reached on an upside-down level. A jumpForce of 10 gives a vertical
    // speed of -10.
    if (allActiveReverseGravity) {
        if (isGrounded && jumpInput) {
            isGrounded = false;
            jumpInput = false;
            if (rigidbody2D) rigidbody2D->SetVelocity({rigidbody2D->velocity().x, -jumpForce});
            PlayJumpSound(audioClip);
        }
        return;
    }

    if (gravity) {
        // Inside a gravity zone a press flips gravity instead of jumping, grounded or not.
        if (jumpInput) {
            // Used up at once; a request left set would flip gravity back on the next frame.
            jumpInput = false;
            FlipGravity(rigidbody2D);
            PlayJumpSound(audioClip);
        }
        return;
    }

    if (!isGrounded) return;
    if (!jumpInput && !alwaysJump) return;

    if (cameraMoveJump) NudgeCamera();
    if (alwaysJump && jumperAnimator) jumperAnimator->SetBool(jumpParameter.Of(*jumperAnimator), true);
    if (jumpDead) DamagedObjects::KillThroughDeadObject(*this);
    if (jumpRightAndLeftChange) SwapArrows();
    // Clearing the request stops one press from jumping twice, and clearing the ground flag makes
    // the next jump wait until the sensor sets it again.
    jumpInput = false;
    isGrounded = false;

    if (maxJumpCpuntActive) {
        ++activeJumpCount;
        // With maxJumpCount 2, jumps 1 and 2 rise, and jump 2 also switches the button off. A
        // third jump still uses up its flags but gets no speed or sound.
        if (activeJumpCount <= maxJumpCount) {
            if (rigidbody2D) rigidbody2D->SetVelocity({rigidbody2D->velocity().x, jumpForce});
            PlayJumpSound(audioClip);
        }
        if (activeJumpCount >= maxJumpCount) KillJumpButton();
        return;
    }
    if (rigidbody2D) rigidbody2D->SetVelocity({rigidbody2D->velocity().x, jumpForce});
    PlayJumpSound(audioClip);
}

// Mirrors the character and gives gravity the sign of the new y scale; the velocity is left alone.
// With a start gravity of 3 and s.y 1, the first press gives -1 and -3, the second 1 and 3.
void PlayerJumpController::FlipGravity(engine::Rigidbody2D* rb2d) {
    engine::Vec3 s = transform().localScale();
    transform().SetLocalScale({s.x, -s.y, 1});
    if (rb2d) rb2d->SetGravityScale(startGravity * -s.y);
}

// The target is relative: if a jump comes when the camera has only got from 0 to 0.4, it aims for
// 1.4, not 2, so quick jumps add less than a full nudge each.
void PlayerJumpController::NudgeCamera() {
    if (!camera) {
        ReportOnce("no main camera to nudge");
        return;
    }
    engine::GameObject& cam = *camera->gameObject();
    // Each jump starts a new move from wherever the camera is.
    engine::Tween::MoveX(cam, cam.transform().position().x + kCameraNudge, kCameraNudgeSeconds)
        .SetEase(engine::Ease::OutCubic);
}

// Both flags start false, so the first swap puts the left arrow at 200 and the right one at 50,
// and the second puts them back.
void PlayerJumpController::SwapArrows() {
    auto arrow = [&](const char* name) -> engine::RectTransform* {
        engine::GameObject* o = runtime().Find(name);
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) ReportOnce(std::string("no on-screen arrow named \"") + name + "\" to swap");
        return rect;
    };
    if (auto* left = arrow("LeftButton")) left->anchoredPosition.x = leftToggled ? kLeftArrowX : kRightArrowX;
    leftToggled = !leftToggled;
    if (auto* right = arrow("RightButton"))
        right->anchoredPosition.x = rightToggled ? kRightArrowX : kLeftArrowX;
    rightToggled = !rightToggled;
}

// The button object itself stays active, so later jumps over the limit can still find it by tag;
// switching the same parts off again changes nothing.
void PlayerJumpController::KillJumpButton() {
    engine::GameObject* button = runtime().FindWithTag(tags::kJumpButton);
    if (!button) {
        ReportOnce("no active object tagged \"JumpButton\" to switch off");
        return;
    }
    if (auto* trigger = button->GetComponent<engine::EventTrigger>()) trigger->SetEnabled(false);
    if (auto* b = button->GetComponent<engine::Button>()) b->SetEnabled(false);
    if (auto* image = button->GetComponent<engine::Image>()) image->SetEnabled(false);
    if (button->childCount() > 0) button->GetChild(0)->SetActive(false);
}

void PlayerJumpController::PlayJumpSound(const engine::AudioClip& clip) {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(clip, nullptr, 1.0f);
}

}  // namespace fakeout

// The order must match ColorType's numbers, as a name's position stands for the value: Blue is 2
// in both.
const std::vector<std::string>& engine::EnumNames<fakeout::ColorType>::Names() {
    static const std::vector<std::string> n = {"Red", "Green", "Blue", "Yellow"};
    return n;
}
