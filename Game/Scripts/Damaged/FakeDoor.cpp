/*
 * Entering and leaving the trigger both go through Show, which switches the sprite renderer alone,
 * so the object and its collider stay active while the door is hidden.
 */
#include "Game/Scripts/Damaged/FakeDoor.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(FakeDoor);

void FakeDoor::Start() {
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
}

void FakeDoor::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag("Player")) Show(false);
}

void FakeDoor::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag("Player")) Show(true);
}

void FakeDoor::Show(bool shown) {
    // Without a SpriteRenderer the door ignores contacts.
    if (spriteRenderer) spriteRenderer->SetEnabled(shown);
}

}  // namespace fakeout
