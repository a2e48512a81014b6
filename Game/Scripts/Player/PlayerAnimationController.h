#pragma once
// Turns the frame's move input and vertical speed into the bools "Run", "Up" and "Down" of the
// character's animation state machine.

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"

namespace fakeout {

class PlayerAnimationController : public engine::Component {
    ENGINE_COMPONENT(PlayerAnimationController)
public:
    // Vertical speeds within this band, in units per second, count as neither rising nor falling.
    static constexpr float kVerticalThreshold = 0.1f;

    // Called by the driver; writes a parameter only when its value changes.
    void AnimationUpdate(engine::Animator* animator, float moveInput, float velocityY);

private:
    // Looked up once, not by name every frame.
    engine::CachedAnimatorParameter run{"Run", engine::AnimatorParameterType::Bool};
    engine::CachedAnimatorParameter down{"Down", engine::AnimatorParameterType::Bool};
    engine::CachedAnimatorParameter up{"Up", engine::AnimatorParameterType::Bool};
};

}  // namespace fakeout
