/*
 * Runs a pickup from first contact to vanishing, for trigger and solid colliders alike. Start
 * fills the handles and reports absent parts; both contact callbacks lead into Pickup, which lets
 * one player contact through, calls the derived OnPickup and then hides the coin. The isTaken flag
 * is never cleared here, so one component gives one pickup.
 */
#include "Game/Scripts/Collectipble/CoinPickup.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Effect/DestroyWithEffect.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

void CoinPickup::Start() {
    engine::GameObject& self = *gameObject();
    coinCollider.Reset(self.GetComponent<engine::Collider2D>());
    spriteRenderer.Reset(self.GetComponent<engine::SpriteRenderer>());
    // Gathers all absent parts first, so a badly set up coin logs one error and still works with
    // what it has.
    std::string missing;
    if (!coinCollider) missing += " a Collider2D";
    if (!spriteRenderer) missing += " a SpriteRenderer";
    if (!self.GetComponent<DestroyWithEffect>()) missing += " a DestroyWithEffect";
    if (self.GetComponent<DamagedObjects>()) {
        if (auto* animator = self.GetComponent<engine::Animator>())
            animator->SetBool("Reverse", true);
        else
            missing += " an Animator (for the trap look)";
    }
    if (!missing.empty())
        log().Error(std::string(TypeName()) + " on \"" + self.Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\" lacks" + missing +
                    " on its object; those steps of a pickup are skipped");
}

void CoinPickup::OnTriggerEnter2D(engine::Collider2D& other) {
    Pickup(*other.gameObject());
}

void CoinPickup::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A collision may carry no object; it is then ignored.
    if (collision.gameObject) Pickup(*collision.gameObject);
}

void CoinPickup::Pickup(engine::GameObject& other) {
    // Body and ground sensor bumping a solid coin in one step report twice; it is taken once.
    if (isTaken || !other.CompareTag(tags::kPlayer)) return;
    // Set before OnPickup, so that a further contact arriving during or after that call is turned
    // away at the check above.
    isTaken = true;
    OnPickup(other);
    if (coinCollider) coinCollider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (auto* effect = gameObject()->GetComponent<DestroyWithEffect>()) effect->DestroyWithEffectMethod();
}

}  // namespace fakeout
