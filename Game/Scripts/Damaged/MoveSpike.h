#pragma once
// A spinner: turns about its own z axis, counter-clockwise for a positive speed.

#include "Engine/Core/Component.h"

namespace fakeout {

class MoveSpike : public engine::Component {
    ENGINE_COMPONENT(MoveSpike)
public:
    // The turn rate, in tens of degrees per second (90 turns 900 degrees per second).
    float rotateSpeed = 90;

    // Degrees per second for each unit of rotateSpeed.
    static constexpr float kDegreesPerUnit = 10;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
