#pragma once
// The shake puzzle: shaking the phone removes every active object tagged "StaticSpike".
// A phone at rest reads about 1 g, so only a shake of twice gravity counts by default.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace fakeout {

class ShakeDetector : public engine::Component {
    ENGINE_COMPONENT(ShakeDetector)
public:
    // Acceleration length, in g, at or above which the phone counts as shaken.
    float shakeThreshold = 2;
    // Seconds of game time that must have passed, strictly more, since the last counted shake.
    float minShakeInterval = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;

private:
    void OnShake();

    float lastShakeTime = 0;
    // Looked up afresh at each counted shake, so spikes that appear later are found too.
    std::vector<engine::Handle<engine::GameObject>> allSpikes;
};

}  // namespace fakeout
