/*
 * Switches on its object's first child when a collider tagged as the player enters; an object
 * without children is left alone.
 */
#include "Game/Scripts/Interact/Horror.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Horror);

void Horror::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kPlayer) || gameObject()->childCount() == 0) return;
    gameObject()->GetChild(0)->SetActive(true);
}

}  // namespace fakeout
