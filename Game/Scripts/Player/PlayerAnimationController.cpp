#include "Game/Scripts/Player/PlayerAnimationController.h"

#include "Engine/Animation/Animator.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerAnimationController);

void PlayerAnimationController::AnimationUpdate(engine::Animator* animator, float moveInput,
                                                float velocityY) {
    if (!animator) return;
    bool run = moveInput != 0;
    if (animator->GetBool("Run") != run) animator->SetBool("Run", run);

    // Exactly at the threshold a flag keeps its value.
    bool down = animator->GetBool("Down");
    if (velocityY < -kVerticalThreshold && !down)
        animator->SetBool("Down", true);
    else if (velocityY > -kVerticalThreshold && down)
        animator->SetBool("Down", false);

    bool up = animator->GetBool("Up");
    if (velocityY > kVerticalThreshold && !up)
        animator->SetBool("Up", true);
    else if (velocityY < kVerticalThreshold && up)
        animator->SetBool("Up", false);
}

}  // namespace fakeout
