#pragma once
// A penalty coin: touched by the character it is not counted but slows the character down,
// then vanishes like a coin. With a DamagedObjects on its object it is a trap that also kills.

#include "Engine/Audio/Audio.h"
#include "Game/Scripts/Collectipble/CoinPickup.h"

namespace fakeout {

class BlackCoin : public CoinPickup {
    ENGINE_COMPONENT(BlackCoin)
public:
    // The sound of a touch.
    engine::AudioClip blackCoinSound;
    // Speed taken from the character per touch, in units per second; the scene may set it per coin.
    float speedPenalty = 0.5f;

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnPickup(engine::GameObject& other) override;
};

}  // namespace fakeout
