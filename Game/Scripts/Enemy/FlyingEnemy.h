#pragma once
// The flyer: creeps up on the character, accelerating, only while the character has its back
// to it, and halts the moment the character faces it. It flies through walls and always turns
// to face the character. It harms nobody by itself; a lethal flyer also carries a DamagedObjects.

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

class FlyingEnemy : public engine::Component {
    ENGINE_COMPONENT(FlyingEnemy)
private:
    engine::Handle<engine::GameObject> player;

public:
    float maxSpeed = 5;
    // Units per second per second from a standstill.
    float acceleration = 2;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    float speed() const { return currentSpeed; }

private:
    // True when the enemy is behind the character (the name is the trick's, not its meaning).
    bool IsPlayerFacingEnemy() const;
    void MoveTowardsPlayer(float speed);
    void FlipEnemy();

    engine::Vec3 initialScale{1, 1, 1};
    float currentSpeed = 0;
};

}  // namespace fakeout
