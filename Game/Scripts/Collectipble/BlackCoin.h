#pragma once
// A penalty coin: touched by the character it is not counted but slows the character down,
// then vanishes like a coin. With a DamagedObjects on its object it is a trap that also kills.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

class BlackCoin : public engine::Component {
    ENGINE_COMPONENT(BlackCoin)
public:
    engine::AudioClip blackCoinSound;

private:
    engine::Handle<engine::Collider2D> coinCollider;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // Speed taken from the character per touch; the scene may set it per coin.
    float speedPenalty = 0.5f;

public:
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    bool taken() const { return isTaken; }

private:
    void Pickup(engine::GameObject& other);
    void ApplyPenalty(engine::GameObject& other);

    bool isTaken = false;
};

}  // namespace fakeout
