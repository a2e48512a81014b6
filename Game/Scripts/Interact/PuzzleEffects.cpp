/*
 * Shared visual steps for puzzle components: switching linked objects, showing a sign sprite for a
 * while, and the final reveal. The puzzle passed in owns the timed routine, and the caller keeps
 * its handle so that a new sign can replace one still showing.
 */
#include "Interact/PuzzleEffects.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

// An object with an Animator stays active and only changes its animation bool; one without is
// itself switched on or off.
void SwitchOver(const engine::Handle<engine::GameObject>& object, bool value) {
    engine::GameObject* o = object.Get();
    if (!o) return;
    if (auto* a = o->GetComponent<engine::Animator>())
        a->SetBool("Active", value);
    else
        o->SetActive(value);
}

// Parameters are taken by value because the routine outlives the call that starts it, and
// references could dangle across the wait.
engine::Routine ShowSignFor(engine::Handle<engine::SpriteRenderer> sign, engine::Sprite sprite, float seconds,
                            engine::Sprite after) {
    if (sign) sign->sprite = sprite;
    co_await engine::WaitForSeconds(seconds);
    if (sign) sign->sprite = after;
}

void ShowStepSign(engine::Component& puzzle, engine::RoutineHandle& running,
                  const engine::Handle<engine::SpriteRenderer>& sign, const engine::Sprite& sprite,
                  float seconds, const engine::Sprite& after) {
    if (!sign) return;
    // Otherwise the older routine would end the new sign early: with 2 s signs started at 0 s and
    // 1 s, the second would vanish at 2 s instead of 3 s.
    if (running.IsRunning()) puzzle.StopRoutine(running);
    running = puzzle.StartRoutine(ShowSignFor(sign, sprite, seconds, after));
}

void RevealHidden(engine::Component& puzzle, const engine::Handle<engine::SpriteRenderer>& sign,
                  const engine::Handle<engine::GameObject>& activeObject,
                  const engine::Handle<engine::GameObject>& deactiveObject) {
    puzzle.log().Info("Gizli eylem tetiklendi!");
    // The sign stays off for good; later steps only change the hidden sprite.
    if (sign) sign->SetEnabled(false);
    SwitchOver(activeObject, false);
    SwitchOver(deactiveObject, true);
}

}  // namespace fakeout
