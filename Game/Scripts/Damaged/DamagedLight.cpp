#include "Game/Scripts/Damaged/DamagedLight.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DamagedLight);

void DamagedLight::Fields(engine::FieldVisitor& f) {
    f("interval", interval);
}

void DamagedLight::Start() {
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    // Either may be absent: without a collider it only blinks, without a light it only switches.
    objCollider.Reset(gameObject()->GetComponent<engine::Collider2D>());
    light2D.Reset(gameObject()->GetComponent<engine::Light2D>());
    blinkRoutine = StartRoutine(Blink());
}

engine::Routine DamagedLight::Blink() {
    // Aim each switch at its place in the schedule so frame rounding never piles up.
    const double begin = time().time;
    double scheduled = 0;
    for (;;) {
        scheduled += interval;
        co_await engine::WaitForSeconds(static_cast<float>(scheduled - (time().time - begin)));
        if (engine::Collider2D* c = objCollider.Get()) c->SetEnabled(!c->enabled());
        if (engine::Light2D* l = light2D.Get()) l->SetEnabled(!l->enabled());
    }
}

}  // namespace fakeout
