#pragma once
// A cloud platform that cycles for as long as it lives: nearly invisible and passable,
// then solid, then solid and blinking, then invisible again.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

class Could : public engine::Component {
    ENGINE_COMPONENT(Could)
public:
    // Seconds of game time: before the first cycle, then of each phase.
    float startDuration = 0;
    float invisibleDuration = 2;
    // The blinking phase, in kBlinkSteps equal steps.
    float transparentDuration = 2;
    float visibleDuration = 2;

    static constexpr int kBlinkSteps = 5;
    static constexpr float kInvisibleAlpha = 0.1f;
    static constexpr float kVisibleAlpha = 0.8f;
    static constexpr float kBlinkHighAlpha = 0.6f;
    static constexpr float kBlinkLowAlpha = 0.3f;

private:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Collider2D> objCollider;

public:
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    engine::Routine CycleVisibility();
    // False once the sprite or collider has gone.
    bool Show(float alpha, bool solid);
};

}  // namespace fakeout
