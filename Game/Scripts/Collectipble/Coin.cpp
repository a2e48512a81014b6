/*
 * Plays the pickup sound, then reports the coin to CoinManager; CoinPickup::Pickup calls OnPickup
 * after checking the tag and setting isTaken, so a coin is counted at most once.
 */
#include "Game/Scripts/Collectipble/Coin.h"

#include "Engine/Core/Reflection.h"
#include "Game/Scripts/Global/CoinManager.h"
#include "Game/Scripts/Global/SoundManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Coin);

void Coin::Fields(engine::FieldVisitor& f) {
    f("coinSound", coinSound);
    f("numberActive", numberActive);
    f("number", number);
}

void Coin::OnPickup(engine::GameObject& /*other*/) {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(coinSound, nullptr, 1.0f);
    // The slot number is passed on only when numberActive is set.
    if (numberActive)
        CoinManager::CollectOnInstance(*this, number);
    else
        CoinManager::CollectOnInstance(*this);
}

}  // namespace fakeout
