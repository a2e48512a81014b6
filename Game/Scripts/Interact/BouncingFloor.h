#pragma once
// A trampoline: the character landing on it loses its fall at once and is thrown upward
// by an impulse of `bounceForce`, whatever its gravity.

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

class BouncingFloor : public engine::Component {
    ENGINE_COMPONENT(BouncingFloor)
public:
    // Upward impulse; the character leaves at bounceForce / its mass.
    float bounceForce = 10;
    engine::AudioClip bounceSound;

private:
    engine::Handle<engine::Animator> animator;

public:
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace fakeout
