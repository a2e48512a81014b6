#pragma once
// An object that turns by a fixed angle, with a little overshoot, each time the player taps
// it with a finger (or clicks it).

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace fakeout {

class RotatableObject : public engine::Component {
    ENGINE_COMPONENT(RotatableObject)
public:
    // Turn per tap, in degrees; positive is counter-clockwise.
    float rotationAngle = 90;
    // Length of one turn, in seconds of game time.
    float rotationDuration = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;

private:
    void RotateObject();
    bool HitsThisObject(engine::Vec2 screen);
};

}  // namespace fakeout
