#pragma once
// What the doors do to the character's looks: every picture on it goes, not only the named
// body and hat, so that the eyes and any part a level adds to the template go with them.

#include "Engine/Core/GameObject.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

inline void HideCharacterLooks(engine::GameObject& character) {
    if (auto* own = character.GetComponent<engine::SpriteRenderer>()) own->SetEnabled(false);
    for (auto* r : character.GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(false);
}

}  // namespace fakeout
