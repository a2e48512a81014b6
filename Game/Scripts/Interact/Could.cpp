/*
 * Runs an endless visibility cycle as one coroutine, which Start launches only if both the sprite
 * and the collider were found. Each phase calls Show, which sets alpha and collider together, and
 * then waits. Show's result also ends the cycle once either component is gone.
 */
#include "Interact/Could.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Could);

void Could::Fields(engine::FieldVisitor& f) {
    f("startDuration", startDuration);
    f("invisibleDuration", invisibleDuration);
    f("transparentDuration", transparentDuration);
    f("visibleDuration", visibleDuration);
}

void Could::Start() {
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    objCollider.Reset(gameObject()->GetComponent<engine::Collider2D>());
    if (!spriteRenderer || !objCollider) {
        log().Error("Could \"" + gameObject()->Path() + "\": SpriteRenderer veya Collider2D eksik!");
        return;
    }
    StartRoutine(CycleVisibility());
}

bool Could::Show(float alpha, bool solid) {
    // Tested at every phase and not just at start, since a component can be destroyed during a
    // wait.
    if (!spriteRenderer || !objCollider) return false;
    // Only the alpha varies; any tint the scene gave the sprite is replaced by white.
    spriteRenderer->color = engine::Color{1, 1, 1, alpha};
    objCollider->SetEnabled(solid);
    return true;
}

engine::Routine Could::CycleVisibility() {
    co_await engine::WaitForSeconds(startDuration);
    while (true) {
        if (!Show(kInvisibleAlpha, false)) co_return;
        co_await engine::WaitForSeconds(invisibleDuration);
        if (!Show(kVisibleAlpha, true)) co_return;
        co_await engine::WaitForSeconds(visibleDuration);
        for (int step = 0; step < kBlinkSteps; ++step) {
            // Even steps are high and odd ones low, so steps 0 to 4 give 0.6, 0.3, 0.6, 0.3, 0.6
            // while the collider stays on.
            if (!Show(step % 2 == 0 ? kBlinkHighAlpha : kBlinkLowAlpha, true)) co_return;
            // The default 2 s over 5 steps makes each wait 0.4 s.
            co_await engine::WaitForSeconds(transparentDuration / kBlinkSteps);
        }
    }
}

}  // namespace fakeout
