/*
 * Turns each landing of the character into a timed run of animator states. The collision handler
 * starts the Delay coroutine, which calls SetState at each stage and waits in between. No flag
 * records a run in progress, so a second landing starts another one that writes the same three
 * bools.
 */
#include "Interact/Crumbling.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Crumbling);

void Crumbling::Fields(engine::FieldVisitor& f) {
    f("audioClipCrumble", audioClipCrumble);
    f("shakeTime", shakeTime);
    f("regenerationTime", regenerationTime);
}

void Crumbling::Start() {
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
}

void Crumbling::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(tags::kPlayer)) StartRoutine(Delay());
}

void Crumbling::OnCollisionExit2D(const engine::Collision2D&) {
    // Walking off does not stop or reverse a run.
}

// Writes all three bools each time, so entering one stage also clears the other two.
void Crumbling::SetState(bool shake, bool down, bool up) {
    engine::Animator* a = animator.Get();
    if (!a) {
        log().ErrorOnce(
            this, "Crumbling on \"" + gameObject()->Path() + "\": no Animator; the floor cannot crumble");
        return;
    }
    a->SetBool("Shake", shake);
    a->SetBool("Down", down);
    a->SetBool("Up", up);
}

engine::Routine Crumbling::Delay() {
    // With the default times, shaking starts at 0 s, the fall and its sound come at 1 s and the
    // return at 2 s. "Up" then stays set until the next run clears it here.
    SetState(true, false, false);
    co_await engine::WaitForSeconds(shakeTime);
    SetState(false, true, false);
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(audioClipCrumble, nullptr, 1.0f);
    co_await engine::WaitForSeconds(regenerationTime);
    SetState(false, false, true);
}

}  // namespace fakeout
