#pragma once
// Turns the frame's move input and vertical speed into the bools "Run", "Up" and "Down" of the
// character's animation state machine.

#include "Engine/Core/Component.h"

namespace engine {
class Animator;
}  // namespace engine

namespace fakeout {

class PlayerAnimationController : public engine::Component {
    ENGINE_COMPONENT(PlayerAnimationController)
public:
    // Vertical speeds within this band, in units per second, count as neither rising nor falling.
    static constexpr float kVerticalThreshold = 0.1f;

    // Called by the driver; writes a parameter only when its value changes.
    void AnimationUpdate(engine::Animator* animator, float moveInput, float velocityY);
};

}  // namespace fakeout
