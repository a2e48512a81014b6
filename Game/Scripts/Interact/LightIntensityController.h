#pragma once
// Fades a 2D light down while the character's body moves (any velocity at all, falling too) and
// up while it stands exactly still.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

class LightIntensityController : public engine::Component {
    ENGINE_COMPONENT(LightIntensityController)
public:
    engine::Handle<engine::Rigidbody2D> playerRb;
    engine::Handle<engine::Light2D> playerLight;
    // Intensity while the body stands still, and while it moves.
    float maxIntensity = 1;
    float minIntensity = 0;
    // Intensity per second.
    float intensityChangeSpeed = 1;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
