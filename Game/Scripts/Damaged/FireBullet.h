#pragma once
// Straight flight along the bullet's facing; it does not steer.

#include "Engine/Core/Component.h"

namespace fakeout {

class FireBullet : public engine::Component {
    ENGINE_COMPONENT(FireBullet)
public:
    // Speed along the facing, in units per second.
    float speed = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
