#pragma once
// Turns the frame's move input and vertical speed into the bools "Run", "Up" and "Down" of the
// character's animation state machine.

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"

namespace fakeout {

// The ids of a character animator's "Run", "Down" and "Up" bools, looked up once per controller
// binding rather than by name every frame. The three come from the same binding, so one of them
// still being current vouches for all three.
class MotionFlagIds {
public:
    const MotionFlagIds& For(const engine::Animator& animator);
    engine::AnimatorParameterId run, down, up;

private:
    const engine::Animator* animator_ = nullptr;  // only compared, never followed
};

class PlayerAnimationController : public engine::Component {
    ENGINE_COMPONENT(PlayerAnimationController)
public:
    // Vertical speeds within this band, in units per second, count as neither rising nor falling.
    static constexpr float kVerticalThreshold = 0.1f;

    // Called by the driver; writes a parameter only when its value changes.
    void AnimationUpdate(engine::Animator* animator, float moveInput, float velocityY);

private:
    MotionFlagIds ids_;
};

}  // namespace fakeout
