/*
 * Moves the light's intensity each frame towards a target picked from the body's velocity, at a
 * fixed rate and without overshoot. The only state carried between frames is the light's own
 * intensity, so a fade turns around from wherever it stands when movement starts or stops.
 */
#include "Game/Scripts/Interact/LightIntensityController.h"

#include <cmath>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LightIntensityController);

void LightIntensityController::Fields(engine::FieldVisitor& f) {
    f("playerRb", playerRb);
    f("playerLight", playerLight);
    f("maxIntensity", maxIntensity);
    f("minIntensity", minIntensity);
    f("intensityChangeSpeed", intensityChangeSpeed);
}

void LightIntensityController::Update() {
    engine::Rigidbody2D* rb = playerRb.Get();
    engine::Light2D* light = playerLight.Get();
    if (!rb || !light) return;
    // Component-wise, so that a velocity too small to square still counts as moving.
    const engine::Vec2 v = rb->velocity();
    const float target = (v.x == 0 && v.y == 0) ? maxIntensity : minIntensity;
    const float step = intensityChangeSpeed * time().deltaTime;
    const float gap = target - light->intensity;
    // Lands exactly on the target once the gap fits in one step: with a step of 0.02, 0.99 becomes
    // 1, not 1.01.
    light->intensity = std::fabs(gap) <= step ? target : light->intensity + std::copysign(step, gap);
}

}  // namespace fakeout
