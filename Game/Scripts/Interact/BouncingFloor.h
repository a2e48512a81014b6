#pragma once
// A trampoline: the character landing on it loses its fall at once and is thrown upward
// by an impulse of `bounceForce`, whatever its gravity.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Animator;
}  // namespace engine

namespace fakeout {

class BouncingFloor : public engine::Component {
    ENGINE_COMPONENT(BouncingFloor)
public:
    // Upward impulse, in mass times units per second: the character leaves at bounceForce / its mass.
    float bounceForce = 10;
    // Played at every bounce.
    engine::AudioClip bounceSound;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    // Optional; its trigger "Active" plays the bounce.
    engine::Handle<engine::Animator> animator;
};

}  // namespace fakeout
