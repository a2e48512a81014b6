/*
 * Polls the accelerometer in Update and, on a shake that is strong enough and far enough from the
 * last counted one, destroys the tagged spikes.
 */
#include "Game/Scripts/Interact/ShakeDetector.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ShakeDetector);

void ShakeDetector::Fields(engine::FieldVisitor& f) {
    f("shakeThreshold", shakeThreshold);
    f("minShakeInterval", minShakeInterval);
}

void ShakeDetector::Update() {
    const engine::Vec3 a = engine::Input(runtime()).acceleration();
    // Comparing squares avoids a root: with a threshold of 2, a reading of (1.5, 1.5, 0) gives 4.5
    // against 4 and counts.
    if (a.x * a.x + a.y * a.y + a.z * a.z < shakeThreshold * shakeThreshold) return;
    // The game clock stands still while paused, so a paused level counts no new shake.
    const float now = static_cast<float>(time().time);
    // lastShakeTime starts at 0, so no shake counts until the clock itself has passed
    // minShakeInterval.
    if (!(now - lastShakeTime > minShakeInterval)) return;
    lastShakeTime = now;
    OnShake();
}

void ShakeDetector::OnShake() {
    allSpikes.clear();
    for (engine::GameObject* spike : runtime().FindGameObjectsWithTag(tags::kStaticSpike))
        allSpikes.emplace_back(spike);
    for (auto& spike : allSpikes)
        if (spike) runtime().Destroy(spike.Get());
    log().Info("Telefon sallandı!");
}

}  // namespace fakeout
