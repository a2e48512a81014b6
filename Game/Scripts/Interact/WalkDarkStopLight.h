#pragma once
// Sits on a 2D light: dark while the player steers the character, lit while the input is idle.
// No fading: the intensity jumps between 0 and 1.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Light2D;
}  // namespace engine

namespace fakeout {

class PlayerInputs;

class WalkDarkStopLight : public engine::Component {
    ENGINE_COMPONENT(WalkDarkStopLight)
public:
    // The light's intensity while the input is idle, and while the player steers.
    static constexpr float kLit = 1;
    static constexpr float kDark = 0;

    void Start() override;
    void Update() override;

private:
    engine::Handle<PlayerInputs> playerInputs;
    engine::Handle<engine::Light2D> myLight;
};

}  // namespace fakeout
