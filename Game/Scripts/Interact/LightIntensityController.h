#pragma once
// Fades a 2D light down while the character's body moves (any velocity at all, falling too) and
// up while it stands exactly still.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Light2D;
class Rigidbody2D;
}  // namespace engine

namespace fakeout {

class LightIntensityController : public engine::Component {
    ENGINE_COMPONENT(LightIntensityController)
public:
    // The character's body, whose velocity is watched.
    engine::Handle<engine::Rigidbody2D> playerRb;
    // The light that fades.
    engine::Handle<engine::Light2D> playerLight;
    // Intensity while the body stands still (1 is the light's full strength).
    float maxIntensity = 1;
    // Intensity while the body moves.
    float minIntensity = 0;
    // How fast the intensity moves towards its target, in intensity per second.
    float intensityChangeSpeed = 1;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
