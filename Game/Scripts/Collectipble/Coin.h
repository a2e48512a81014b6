#pragma once
// A coin, one of a level's stars. Touched by the character it is counted by the level's
// CoinManager, switches off its collider and sprite and plays its vanishing effect where it
// stood. A coin that also carries a DamagedObjects is a trap: it shows the "Reverse" look, and
// the kill component handles the same touch by itself.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

class Coin : public engine::Component {
    ENGINE_COMPONENT(Coin)
public:
    // The sound of a pickup.
    engine::AudioClip coinSound;
    // A numbered coin paints only its own slot of the game panel, `number` (0-based).
    bool numberActive = false;
    int number = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Taken: no longer touchable nor visible, until the scene is loaded again.
    bool Taken() const { return isTaken; }

private:
    void Pickup(const engine::GameObject& other);

    engine::Handle<engine::Collider2D> coinCollider;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool isTaken = false;
};

}  // namespace fakeout
