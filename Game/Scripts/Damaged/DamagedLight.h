#pragma once
// A blinking hazard light: its own sprite is hidden for good, and every `interval` seconds its
// collider and its 2D light are flipped together, so a light that starts on with its collider on
// can be touched exactly while it shines.

#include "Engine/Core/Component.h"

namespace engine {
class Light2D;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class DamagedLight : public engine::Component {
    ENGINE_COMPONENT(DamagedLight)
public:
    // Time between switches, in seconds.
    float interval = 2;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    engine::Routine Blink();

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Collider2D> objCollider;
    engine::Handle<engine::Light2D> light2D;
    engine::RoutineHandle blinkRoutine;
};

}  // namespace fakeout
