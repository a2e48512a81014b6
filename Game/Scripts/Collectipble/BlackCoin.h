#pragma once
// A penalty coin: touched by the character it is not counted but slows the character down,
// then vanishes like a coin. With a DamagedObjects on its object it is a trap that also kills.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

class BlackCoin : public engine::Component {
    ENGINE_COMPONENT(BlackCoin)
public:
    // The sound of a touch.
    engine::AudioClip blackCoinSound;
    // Speed taken from the character per touch, in units per second; the scene may set it per coin.
    float speedPenalty = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    bool Taken() const { return isTaken; }

private:
    void Pickup(engine::GameObject& other);
    void ApplyPenalty(engine::GameObject& other);

    engine::Handle<engine::Collider2D> coinCollider;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool isTaken = false;
};

}  // namespace fakeout
