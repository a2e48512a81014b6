/*
 * Throws the player upward on contact by clearing its vertical speed and then applying one
 * impulse, with an optional animation and sound.
 */
#include "Interact/BouncingFloor.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(BouncingFloor);

void BouncingFloor::Fields(engine::FieldVisitor& f) {
    f("bounceForce", bounceForce);
    f("bounceSound", bounceSound);
}

void BouncingFloor::Start() {
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
}

void BouncingFloor::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* o = collision.gameObject;
    // Boxes and other objects rest on the floor without a bounce, animation or sound.
    if (!o || !o->CompareTag(tags::kPlayer)) return;
    auto* body = o->GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    // The fall is cancelled first, so every landing leaves with the same speed.
    body->SetVelocity({body->velocity().x, 0});
    // An impulse changes speed by force over mass: with bounceForce 10 and mass 2 the body leaves
    // at 5, whether it landed at -3 or -20.
    body->AddForce({0, bounceForce}, engine::ForceMode2D::Impulse);
    if (animator) animator->SetTrigger("Active");
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(bounceSound, nullptr, 1.0f);
}

}  // namespace fakeout
