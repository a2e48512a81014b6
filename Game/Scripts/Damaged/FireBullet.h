#pragma once
// Straight flight along the bullet's facing; it does not steer.

#include "Engine/Core/Component.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

class FireBullet : public engine::Component {
    ENGINE_COMPONENT(FireBullet)
public:
    // Units per second along the facing.
    float speed = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
