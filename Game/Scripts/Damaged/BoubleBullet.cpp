/*
 * Moves the object along its facing each frame and, whenever the timer runs out, gives its body a
 * new random gravity scale.
 */
#include "Game/Scripts/Damaged/BoubleBullet.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(BoubleBullet);

void BoubleBullet::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("rb", rb);
    f("interval", interval);
}

void BoubleBullet::Start() {
    if (!rb) rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
}

void BoubleBullet::Update() {
    const float dt = time().deltaTime;
    transform().Translate(engine::Vec3(transform().right() * (speed * dt), 0));
    timer += dt;
    if (timer >= interval) {
        // Restarts from zero, dropping the overshoot: with interval 0.5 and frames of 0.2 s, the
        // change comes at 0.6 s.
        timer = 0;
        if (rb) rb->SetGravityScale(random().Range(-kMaxGravity, kMaxGravity));
    }
}

}  // namespace fakeout
