/*
 * Advances the local z angle in proportion to frame time: rotateSpeed 90 over a 0.02 s frame adds
 * 90 * 10 * 0.02 = 18 degrees.
 */
#include "Game/Scripts/Damaged/MoveSpike.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Time.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(MoveSpike);

void MoveSpike::Fields(engine::FieldVisitor& f) {
    f("rotateSpeed", rotateSpeed);
}

void MoveSpike::Update() {
    engine::Transform& t = transform();
    engine::Vec3 e = t.localEulerAngles();
    e.z += rotateSpeed * kDegreesPerUnit * time().deltaTime;
    t.SetLocalEulerAngles(e);
}

}  // namespace fakeout
