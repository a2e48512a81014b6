#pragma once
// The red/green light: a traffic light that cycles warning, go, warning, stop. Steering the
// character during the stop phase kills it through the kill component on the light's own object;
// the input counts, not the motion. Each warning flashes the colour of the phase that ends.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Draw/Sprite.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class DamagedObjects;
class PlayerInputs;

class Lamb : public engine::Component {
    ENGINE_COMPONENT(Lamb)
public:
    // Red is shown in the go phase and green in the stop phase.
    bool inverse = false;
    // The unlit lamp between flashes.
    engine::Sprite close;
    // The lit green lamp.
    engine::Sprite green;
    // The lit red lamp.
    engine::Sprite red;
    // Length of the go phase, in seconds of game time.
    float lightOnDuration = 1;
    // Length of the stop phase, in seconds of game time.
    float lightOffDuration = 1;
    // Flashes per warning, a count.
    int warningBlinks = 5;
    // Seconds of game time each flash is lit, and dark after it.
    float blinkInterval = 0.1f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    bool IsLightOn() const { return isLightOn; }
    bool IsWarning() const { return warningBlink; }
    // A red/green light has already killed the character in this scene.
    static bool DeadActive() { return deadActive; }

private:
    engine::Routine LightCycle();
    engine::Routine WarningBlink(bool _isLightOn);
    // A wait that ends at the next point of the cycle's schedule, so frame rounding never
    // piles up over the endless cycle.
    engine::WaitForSeconds Next(float seconds);
    void Show(const engine::Sprite& sprite);

    engine::Handle<PlayerInputs> playerInputs;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool isLightOn = false;
    bool warningBlink = false;
    engine::Handle<DamagedObjects> damagedObjects;
    // Outlives a scene; every light clears it when it starts, so a reloaded level can kill again.
    static inline bool deadActive = false;

    double cycleBegin = 0;
    double scheduled = 0;
    engine::RoutineHandle lightCycleRoutine;
};

}  // namespace fakeout
