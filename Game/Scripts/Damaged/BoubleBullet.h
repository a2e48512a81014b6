#pragma once
// A slow bubble: creeps along its facing while its gravity scale changes at random between
// -0.1 and 0.1 every interval seconds, so it drifts gently up and down.

#include "Engine/Core/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace fakeout {

class BoubleBullet : public engine::Component {
    ENGINE_COMPONENT(BoubleBullet)
public:
    // Speed along the facing, in units per second.
    float speed = 0.5f;
    // The body whose gravity scale drifts; its own when the scene leaves it empty.
    engine::Handle<engine::Rigidbody2D> rb;
    // Time between gravity changes, in seconds.
    float interval = 0.5f;

    // The gravity scale is drawn within this either way.
    static constexpr float kMaxGravity = 0.1f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

private:
    float timer = 0;
};

}  // namespace fakeout
