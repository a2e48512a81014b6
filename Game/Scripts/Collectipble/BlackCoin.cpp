#include "Game/Scripts/Collectipble/BlackCoin.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Collectipble/CoinParts.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerMovementController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(BlackCoin);

void BlackCoin::Fields(engine::FieldVisitor& f) {
    f("blackCoinSound", blackCoinSound);
    f("speedPenalty", speedPenalty);
}

void BlackCoin::Start() {
    TakeCoinParts(*this, coinCollider, spriteRenderer);
}

void BlackCoin::OnTriggerEnter2D(engine::Collider2D& other) {
    Pickup(*other.gameObject());
}

void BlackCoin::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject) Pickup(*collision.gameObject);
}

void BlackCoin::Pickup(engine::GameObject& other) {
    // Body and ground sensor bumping a solid coin in one step report twice; it slows once.
    if (isTaken || !other.CompareTag(tags::kPlayer)) return;
    isTaken = true;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(blackCoinSound, nullptr, 1.0f);
    ApplyPenalty(other);
    VanishCoin(*this, coinCollider.Get(), spriteRenderer.Get());
}

void BlackCoin::ApplyPenalty(engine::GameObject& other) {
    // Anything else tagged "Player" (a decoy, a test body) is simply not slowed.
    if (auto* movement = other.GetComponent<PlayerMovementController>())
        movement->DecreaseSpeed(speedPenalty);
}

}  // namespace fakeout
