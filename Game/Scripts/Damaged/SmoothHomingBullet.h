#pragma once
// A homing bullet: flies along its facing at a constant speed and, while the character is
// within range, turns toward it by steering its rigid body's spin. Beyond the range it keeps
// turning at its last rate.

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

class SmoothHomingBullet : public engine::Component {
    ENGINE_COMPONENT(SmoothHomingBullet)
public:
    float speed = 5;
    // Degrees per second when the character is square to the side.
    float rotateSpeed = 200;

private:
    engine::Handle<engine::Rigidbody2D> rb;

public:
    // Overwritten at creation with the object tagged "Player".
    engine::Handle<engine::GameObject> player;
    float detectionRange = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool bodyMissingLogged = false;
};

}  // namespace fakeout
