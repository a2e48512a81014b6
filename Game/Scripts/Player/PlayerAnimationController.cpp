/*
 * Derives the three animator bools from the numbers the caller passes in. Each bool is read back
 * from the animator instead of being remembered here, so a value changed elsewhere is still
 * compared correctly.
 */
#include "Game/Scripts/Player/PlayerAnimationController.h"

#include "Engine/Animation/Animator.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerAnimationController);

void PlayerAnimationController::AnimationUpdate(engine::Animator* animator, float moveInput,
                                                float velocityY) {
    if (!animator) return;
    const MotionFlagIds::Ids ids = ids_.For(*animator);
    const bool running = moveInput != 0;
    if (animator->GetBool(ids.run) != running) animator->SetBool(ids.run, running);

    // Exactly at the threshold a flag keeps its value.
    const bool falling = animator->GetBool(ids.down);
    // Only the lower edge matters here: -0.3 sets the flag and -0.05 clears it.
    if (velocityY < -kVerticalThreshold && !falling)
        animator->SetBool(ids.down, true);
    else if (velocityY > -kVerticalThreshold && falling)
        animator->SetBool(ids.down, false);

    const bool rising = animator->GetBool(ids.up);
    // Mirrors the test above at the upper edge, so at 0.05 both flags end up false.
    if (velocityY > kVerticalThreshold && !rising)
        animator->SetBool(ids.up, true);
    else if (velocityY < kVerticalThreshold && rising)
        animator->SetBool(ids.up, false);
}

}  // namespace fakeout
