#pragma once
// A spinner: turns about its own z axis, counter-clockwise for a positive speed.

#include "Engine/Core/Component.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

class MoveSpike : public engine::Component {
    ENGINE_COMPONENT(MoveSpike)
public:
    // The turn rate is rotateSpeed x 10 degrees per second.
    float rotateSpeed = 90;

    static constexpr float kDegreesPerUnit = 10;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
