#pragma once
// The flyer: creeps up on the character, accelerating, only while the character has its back
// to it, and halts the moment the character faces it. It flies through walls and always turns
// to face the character. It harms nobody by itself; a lethal flyer also carries a DamagedObjects.

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace fakeout {

class FlyingEnemy : public engine::Component {
    ENGINE_COMPONENT(FlyingEnemy)
public:
    // Top speed, in units per second.
    float maxSpeed = 5;
    // Gain of speed from a standstill, in units per second per second.
    float acceleration = 2;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    float Speed() const { return currentSpeed; }

private:
    // True when the enemy is behind the character (the name is the trick's, not its meaning).
    bool IsPlayerFacingEnemy() const;
    void MoveTowardsPlayer(float speed);
    void FlipEnemy();

    engine::Handle<engine::GameObject> player;
    engine::Vec3 initialScale{1, 1, 1};
    float currentSpeed = 0;
};

}  // namespace fakeout
