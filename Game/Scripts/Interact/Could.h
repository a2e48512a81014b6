#pragma once
// A cloud platform that cycles for as long as it lives: nearly invisible and passable,
// then solid, then solid and blinking, then invisible again.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class Could : public engine::Component {
    ENGINE_COMPONENT(Could)
public:
    // Seconds of game time before the first cycle.
    float startDuration = 0;
    // Seconds of game time it stays nearly invisible and passable.
    float invisibleDuration = 2;
    // Seconds of game time it blinks while solid, in kBlinkSteps equal steps.
    float transparentDuration = 2;
    // Seconds of game time it shows solid before blinking.
    float visibleDuration = 2;

    // Steps of the blinking phase, alternating high and low.
    static constexpr int kBlinkSteps = 5;
    // Sprite alphas (0..1) of the phases.
    static constexpr float kInvisibleAlpha = 0.1f;
    static constexpr float kVisibleAlpha = 0.8f;
    static constexpr float kBlinkHighAlpha = 0.6f;
    static constexpr float kBlinkLowAlpha = 0.3f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    engine::Routine CycleVisibility();
    // False once the sprite or collider has gone.
    bool Show(float alpha, bool solid);

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Collider2D> objCollider;
};

}  // namespace fakeout
