/*
 * Each frame passes Translate a step along the object's right axis, scaled by frame time: speed 5
 * over a 0.02 s frame gives 0.1 units.
 */
#include "Game/Scripts/Damaged/FireBullet.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(FireBullet);

void FireBullet::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
}

void FireBullet::Update() {
    transform().Translate(engine::Vec3(transform().right() * (speed * time().deltaTime), 0));
}

}  // namespace fakeout
