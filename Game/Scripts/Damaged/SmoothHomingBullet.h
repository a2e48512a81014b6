#pragma once
// A homing bullet: flies along its facing at a constant speed and, while the character is
// within range, turns toward it by steering its rigid body's spin. Beyond the range it keeps
// turning at its last rate.

#include "Engine/Core/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace fakeout {

class SmoothHomingBullet : public engine::Component {
    ENGINE_COMPONENT(SmoothHomingBullet)
public:
    // Speed along the facing, in units per second.
    float speed = 5;
    // Spin when the character is square to the side, in degrees per second.
    float rotateSpeed = 200;
    // Overwritten at creation with the object tagged "Player".
    engine::Handle<engine::GameObject> player;
    // It steers only while the character is at most this far, in world units.
    float detectionRange = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Handle<engine::Rigidbody2D> rb;
};

}  // namespace fakeout
