/*
 * Two free functions that work on any component and the handles its owner keeps. TakeCoinParts
 * fills those handles and must run first, since VanishCoin gets the collider and sprite as plain
 * pointers and skips a null one. The effect is not kept but looked up again when the coin
 * vanishes.
 */
#include "Game/Scripts/Collectipble/CoinParts.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Effect/DestroyWithEffect.h"

namespace fakeout {

void TakeCoinParts(engine::Component& coin, engine::Handle<engine::Collider2D>& coinCollider,
                   engine::Handle<engine::SpriteRenderer>& spriteRenderer) {
    engine::GameObject& self = *coin.gameObject();
    coinCollider.Reset(self.GetComponent<engine::Collider2D>());
    spriteRenderer.Reset(self.GetComponent<engine::SpriteRenderer>());
    // Each part adds its own leading space, so the pieces join into one message: without sprite
    // and effect it reads "lacks a SpriteRenderer a DestroyWithEffect on its object".
    std::string missing;
    if (!coinCollider) missing += " a Collider2D";
    if (!spriteRenderer) missing += " a SpriteRenderer";
    if (!self.GetComponent<DestroyWithEffect>()) missing += " a DestroyWithEffect";
    // Only a trap needs an Animator, so a plain coin without one is not reported.
    if (self.GetComponent<DamagedObjects>()) {
        if (auto* animator = self.GetComponent<engine::Animator>())
            animator->SetBool("Reverse", true);
        else
            missing += " an Animator (for the trap look)";
    }
    if (!missing.empty())
        coin.log().Error(std::string(coin.TypeName()) + " on \"" + self.Path() + "\" in scene \"" +
                         coin.runtime().ActiveSceneName() + "\" lacks" + missing +
                         " on its object; those steps of a pickup are skipped");
}

void VanishCoin(engine::Component& coin, engine::Collider2D* coinCollider,
                engine::SpriteRenderer* spriteRenderer) {
    if (coinCollider) coinCollider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (auto* effect = coin.gameObject()->GetComponent<DestroyWithEffect>())
        effect->DestroyWithEffectMethod();
}

}  // namespace fakeout
