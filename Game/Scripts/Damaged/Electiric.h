#pragma once
// An electric barrier that cycles off, warning and live: nearly invisible and harmless, then
// faint with its hum on but still harmless, then fully shown with its collider on. It kills only
// through a kill component that the scene puts on the same object.

#include "Engine/Core/Component.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class Electiric : public engine::Component {
    ENGINE_COMPONENT(Electiric)
public:
    // Wait before the first off phase, in seconds.
    float startDuration = 0;
    // Length of the off phase, in seconds.
    float invisibleDuration = 2;
    // Length of the warning phase, in seconds.
    float transparentDuration = 2;
    // Length of the live phase, in seconds.
    float visibleDuration = 2;

    // The sprite's alpha in each phase, 0..1.
    static constexpr float kOffAlpha = 0.01f;
    static constexpr float kWarningAlpha = 0.2f;
    static constexpr float kLiveAlpha = 1.0f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    enum class Phase { Setup, Off, Warning, Live };
    Phase CurrentPhase() const { return phase_; }

private:
    engine::Routine Cycle();
    void Enter(Phase phase);
    void SetAudio(bool on);

    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Collider2D> objCollider;
    Phase phase_ = Phase::Setup;
    engine::RoutineHandle cycleRoutine;
};

}  // namespace fakeout
