#include "Game/Scripts/Player/PlayerAnimationController.h"

#include "Engine/Animation/Animator.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerAnimationController);

void PlayerAnimationController::AnimationUpdate(engine::Animator* animator, float moveInput,
                                                float velocityY) {
    if (!animator) return;
    const MotionFlagIds::Ids ids = ids_.For(*animator);
    const engine::AnimatorParameterId runId = ids.run;
    const bool running = moveInput != 0;
    if (animator->GetBool(runId) != running) animator->SetBool(runId, running);

    // Exactly at the threshold a flag keeps its value.
    const engine::AnimatorParameterId downId = ids.down;
    const bool falling = animator->GetBool(downId);
    if (velocityY < -kVerticalThreshold && !falling)
        animator->SetBool(downId, true);
    else if (velocityY > -kVerticalThreshold && falling)
        animator->SetBool(downId, false);

    const engine::AnimatorParameterId upId = ids.up;
    const bool rising = animator->GetBool(upId);
    if (velocityY > kVerticalThreshold && !rising)
        animator->SetBool(upId, true);
    else if (velocityY < kVerticalThreshold && rising)
        animator->SetBool(upId, false);
}

}  // namespace fakeout
