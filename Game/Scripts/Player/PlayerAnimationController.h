#pragma once
// Turns the frame's move input and vertical speed into the bools "Run", "Up" and "Down" of the
// character's animation state machine.

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"

namespace fakeout {

// The ids of a character animator's "Run", "Down" and "Up" bools, looked up once per controller
// binding rather than by name every frame.
class MotionFlagIds {
public:
    struct Ids {
        engine::AnimatorParameterId run, down, up;
    };
    Ids For(const engine::Animator& animator) {
        const auto& ids = cache_.Of(animator);
        return {ids[0], ids[1], ids[2]};
    }

private:
    engine::CachedAnimatorParameters<3> cache_{{"Run", "Down", "Up"}, engine::AnimatorParameterType::Bool};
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
