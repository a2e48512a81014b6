#pragma once
// What both kinds of coin share: the parts they take at start (collider, sprite, the trap look),
// one pickup per scene load by the character's body or ground sensor, and the end of a pickup
// (both off, the vanishing effect where it stood). Each kind says what its pickup does first.

#include "Engine/Core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

class CoinPickup : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Taken: no longer touchable nor visible, until the scene is loaded again.
    bool Taken() const { return isTaken; }

protected:
    // The kind's own part of a pickup (its sound, the count or the penalty), before the coin vanishes.
    virtual void OnPickup(engine::GameObject& other) = 0;

private:
    void Pickup(engine::GameObject& other);

    engine::Handle<engine::Collider2D> coinCollider;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool isTaken = false;
};

}  // namespace fakeout
