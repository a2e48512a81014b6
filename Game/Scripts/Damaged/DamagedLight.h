#pragma once
// A blinking hazard light: its own sprite is hidden for good, and every `interval` seconds its
// collider and its 2D light are flipped together, so a light that starts on with its collider on
// can be touched exactly while it shines.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

class DamagedLight : public engine::Component {
    ENGINE_COMPONENT(DamagedLight)
public:
    // Seconds between switches.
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
