#pragma once
// Jumping and the per-level jump tricks: colour cycling, an upside-down level, gravity zones,
// constant jumping, a camera nudge, killing jumps, swapping arrows and a jump limit.

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"

namespace engine {
class Animator;
struct AudioClip;
class Camera;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

// The colours of the colour mode; a colour's number is its index in PlayerJumpController::colors.
enum class ColorType { Red = 0, Green = 1, Blue = 2, Yellow = 3 };

class IsGroundedController;

class PlayerJumpController : public engine::Component {
    ENGINE_COMPONENT(PlayerJumpController)
public:
    // The upward speed a jump sets, in units per second (constant jumping and the colour mode
    // replace it at start).
    float jumpForce = 10;
    // Constant jumping: the character jumps whenever it is grounded, shown by the jumper sprite.
    bool alwaysJump = false;
    // The jump speed of constant jumping, in units per second.
    float alwaysJumpForce = 15;
    // The following camera is switched off and every jump moves the camera kCameraNudge to the right.
    bool cameraMoveJump = false;
    // Killing jumps: every jump kills the character through the kill service.
    bool jumpDead = false;
    // Every jump swaps the places of the on-screen left and right arrows.
    bool jumpRightAndLeftChange = false;
    // Colour mode: every jump press cycles the character's colour; the mode brings its own jump
    // speed, damping and gravity.
    bool colorActive = false;
    // The colour shown now; the code moves it along as presses cycle the colours.
    ColorType activeColorType = ColorType::Red;
    // The colours cycled through, in ColorType order.
    std::vector<engine::Color> colors;
    // The jump limit: after maxJumpCount jumps the jump button goes and jumps no longer rise.
    bool maxJumpCpuntActive = false;
    // How many jumps rise on a limited level, a count.
    int maxJumpCount = 10;
    // The whole level upside down: jumps go downward.
    bool allActiveReverseGravity = false;

    // The camera nudge of one jump, in world units, and how long it takes, in seconds.
    static constexpr float kCameraNudge = 1;
    static constexpr float kCameraNudgeSeconds = 0.5f;
    // The anchored x of the on-screen arrows' two places, in canvas units.
    static constexpr float kLeftArrowX = 50;
    static constexpr float kRightArrowX = 200;
    // The colour mode's jump speed (units per second), linear damping (per second) and
    // gravity scale (a factor).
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
    // A set-up fault of this character, named once.
    void ReportOnce(std::string_view fault);

    engine::Handle<IsGroundedController> isGroundedController;
    engine::Handle<engine::GameObject> playerSpriteJumper;
    engine::Handle<engine::Animator> jumperAnimator;
    // Set every frame while the character always jumps: looked up once per animator.
    engine::CachedAnimatorParameter jumpParameter{"Jump", engine::AnimatorParameterType::Bool};
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Camera> camera;
    // The body's gravity scale at start, restored when a gravity zone is left.
    float startGravity = 0;
    // Inside a gravity zone: a press flips gravity instead of jumping.
    bool gravity = false;
    int activeJumpCount = 0;
    int colorIndex = 0;
    bool leftToggled = false;
    bool rightToggled = false;
    // Handed to the shared kill entry, which names a missing kill service once per caller.
};

}  // namespace fakeout

template <>
struct engine::EnumNames<fakeout::ColorType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names();
};
