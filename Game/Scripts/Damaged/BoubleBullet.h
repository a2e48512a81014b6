#pragma once
// A slow bubble: creeps along its facing while its gravity scale changes at random between
// -0.1 and 0.1 every interval seconds, so it drifts gently up and down.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

class BoubleBullet : public engine::Component {
    ENGINE_COMPONENT(BoubleBullet)
public:
    float speed = 0.5f;
    // Its own when the scene leaves it empty.
    engine::Handle<engine::Rigidbody2D> rb;
    // Seconds between gravity changes.
    float interval = 0.5f;

    static constexpr float kMaxGravity = 0.1f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

private:
    float timer = 0;
};

}  // namespace fakeout
