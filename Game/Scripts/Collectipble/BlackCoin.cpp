#include "Game/Scripts/Collectipble/BlackCoin.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Player/PlayerMovementController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(BlackCoin);

void BlackCoin::Fields(engine::FieldVisitor& f) {
    f("blackCoinSound", blackCoinSound);
    f("speedPenalty", speedPenalty);
}

void BlackCoin::OnPickup(engine::GameObject& other) {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(blackCoinSound, nullptr, 1.0f);
    // Anything else tagged "Player" (a decoy, a test body) is simply not slowed.
    if (auto* movement = other.GetComponent<PlayerMovementController>())
        movement->DecreaseSpeed(speedPenalty);
}

}  // namespace fakeout
