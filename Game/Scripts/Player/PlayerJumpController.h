#pragma once
// Jumping and the per-level jump tricks: colour cycling, an upside-down level, gravity zones,
// constant jumping, a camera nudge, killing jumps, swapping arrows and a jump limit.

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

// The colours of the colour mode; a colour's number is its index in PlayerJumpController::colors.
enum class ColorType { Red = 0, Green = 1, Blue = 2, Yellow = 3 };

class IsGroundedController;

class PlayerJumpController : public engine::Component {
    ENGINE_COMPONENT(PlayerJumpController)
public:
    // The following camera is switched off and every jump moves the camera 1 unit to the right.
    bool cameraMoveJump = false;
    // The character jumps whenever it is grounded, shown by the jumper sprite.
    bool alwaysJump = false;
    float alwaysJumpForce = 15;

private:
    engine::Handle<engine::GameObject> playerSpriteJumper;
    engine::Handle<engine::Animator> jumperAnimator;
    engine::Handle<IsGroundedController> isGroundedController;

public:
    bool jumpDead = false;
    // Every jump swaps the places of the on-screen left and right arrows.
    bool jumpRightAndLeftChange = false;
    // Every jump press cycles the character's colour.
    bool colorActive = false;
    ColorType activeColorType = ColorType::Red;
    std::vector<engine::Color> colors;
    bool maxJumpCpuntActive = false;
    int maxJumpCount = 10;

private:
    int activeJumpCount = 0;
    float jumpForce = 10;
    float startGravity = 0;
    bool gravity = false;

public:
    // The whole level upside down: jumps go downward.
    bool allActiveReverseGravity = false;

private:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    int colorIndex = 0;
    engine::Handle<engine::Camera> camera;
    bool leftToggled = false;
    bool rightToggled = false;

public:
    static constexpr float kCameraNudge = 1;
    static constexpr float kCameraNudgeSeconds = 0.5f;
    // Anchored x of the on-screen arrows' two places.
    static constexpr float kLeftArrowX = 50;
    static constexpr float kRightArrowX = 200;
    static constexpr float kColorJumpForce = 25;
    static constexpr float kColorDamping = 10;
    static constexpr float kColorGravity = 2;

    void Fields(engine::FieldVisitor& f) override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Called by the driver every frame it is on. The flags are the sensor's and the input
    // state's own: the jump clears them when it uses them.
    void Jump(engine::Rigidbody2D* rigidbody2D, bool& isGrounded, bool& jumpInput, bool& colorChange,
              const engine::AudioClip& audioClip);

    float JumpForce() const { return jumpForce; }
    int ActiveJumpCount() const { return activeJumpCount; }
    bool InGravityZone() const { return gravity; }

private:
    void ApplyColor();
    void FlipGravity(engine::Rigidbody2D* rb2d);
    void NudgeCamera();
    void SwapArrows();
    void KillJumpButton();
    void PlayJumpSound(const engine::AudioClip& clip);
    void LogOnce(bool& logged, const std::string& text);

    bool deadObjectMissingLogged = false;
    bool jumperMissingLogged = false;
    bool colorsMissingLogged = false;
    bool cameraMissingLogged = false;
    bool leftArrowMissingLogged = false;
    bool rightArrowMissingLogged = false;
    bool jumpButtonMissingLogged = false;
};

}  // namespace fakeout

template <>
struct engine::EnumNames<fakeout::ColorType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Red", "Green", "Blue", "Yellow"};
        return n;
    }
};
