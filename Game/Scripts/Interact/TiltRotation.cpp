/*
 * Sets the object's z angle from the sideways acceleration in Update: at or above the threshold it
 * goes straight to an angle proportional to the tilt, below it the angle eases back to 0.
 */
#include "Game/Scripts/Interact/TiltRotation.h"

#include <cmath>
#include <numbers>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(TiltRotation);

void TiltRotation::Fields(engine::FieldVisitor& f) {
    f("tiltThreshold", tiltThreshold);
    f("maxRotationAngle", maxRotationAngle);
}

float TiltRotation::TowardsUpright(float fromDegrees, float t) {
    t = engine::mathf::Clamp01(t);
    constexpr double kRad = std::numbers::pi / 180.0;
    // Rotations about z as unit quaternions (z, w); upright is (0, 1).
    double z = std::sin(fromDegrees * kRad / 2), w = std::cos(fromDegrees * kRad / 2);
    // The short way round, as a turn of 350 degrees is a turn of -10.
    if (w < 0) {
        // 330 degrees gives w = -0.966; negating both parts keeps the rotation but reads it as
        // -30, so t = 0.5 yields -15 instead of 165.
        z = -z;
        w = -w;
    }
    z *= 1 - t;
    w = w * (1 - t) + t;
    return static_cast<float>(2 * std::atan2(z, w) / kRad);
}

void TiltRotation::Update() {
    const float x = engine::Input(runtime()).acceleration().x;
    engine::Transform& t = transform();
    if (std::fabs(x) < tiltThreshold) {
        const engine::Vec3 e = t.localEulerAngles();
        t.SetLocalEulerAngles({e.x, e.y, TowardsUpright(e.z, time().deltaTime * kReturnRate)});
        return;
    }
    // With a limit of 30, x = 0.5 gives 15 and is applied as -15; a reading beyond 1 g stays at
    // 30.
    const float angle = engine::mathf::Clamp(x * maxRotationAngle, -maxRotationAngle, maxRotationAngle);
    t.SetLocalEulerAngles({0, 0, -angle});
}

}  // namespace fakeout
