#pragma once
// What both kinds of coin share: the parts they take at start (collider, sprite, the trap
// look) and the end of a pickup (both off, the vanishing effect).

#include "Engine/Core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

// Takes the coin's own collider and sprite and shows the trap look when a kill component is
// beside it; logs once what is missing.
void TakeCoinParts(engine::Component& coin, engine::Handle<engine::Collider2D>& coinCollider,
                   engine::Handle<engine::SpriteRenderer>& spriteRenderer);
// The coin can no longer be touched or seen; the vanishing effect plays where it stood.
void VanishCoin(engine::Component& coin, engine::Collider2D* coinCollider,
                engine::SpriteRenderer* spriteRenderer);

}  // namespace fakeout
