#pragma once
// A coin, one of a level's stars. Touched by the character it is counted by the level's
// CoinManager, switches off its collider and sprite and plays its vanishing effect where it
// stood. A coin that also carries a DamagedObjects is a trap: it shows the "Reverse" look, and
// the kill component handles the same touch by itself.

#include "Engine/Audio/Audio.h"
#include "Game/Scripts/Collectipble/CoinPickup.h"

namespace fakeout {

class Coin : public CoinPickup {
    ENGINE_COMPONENT(Coin)
public:
    // The sound of a pickup.
    engine::AudioClip coinSound;
    // A numbered coin paints only its own slot of the game panel, `number` (0-based).
    bool numberActive = false;
    int number = 0;

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnPickup(engine::GameObject& other) override;
};

}  // namespace fakeout
