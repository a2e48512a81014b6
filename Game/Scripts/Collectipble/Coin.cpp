#include "Game/Scripts/Collectipble/Coin.h"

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
#include "Game/Scripts/Global/CoinManager.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Coin);

void Coin::Fields(engine::FieldVisitor& f) {
    f("coinSound", coinSound);
    f("numberActive", numberActive);
    f("number", number);
}

void Coin::Start() {
    TakeCoinParts(*this, coinCollider, spriteRenderer);
}

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    Pickup(*other.gameObject());
}

void Coin::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject) Pickup(*collision.gameObject);
}

void Coin::Pickup(const engine::GameObject& other) {
    // Body and ground sensor bumping a solid coin in one step report twice; it is taken once.
    if (isTaken || !other.CompareTag(tags::kPlayer)) return;
    isTaken = true;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(coinSound, nullptr, 1.0f);
    if (numberActive)
        CoinManager::CollectOnInstance(*this, number);
    else
        CoinManager::CollectOnInstance(*this);
    VanishCoin(*this, coinCollider.Get(), spriteRenderer.Get());
}

}  // namespace fakeout
