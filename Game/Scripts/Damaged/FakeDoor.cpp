/*
 * Switches the object's sprite off when a collider tagged as the player enters the trigger and on
 * again when it leaves. Only the renderer is toggled, so the object stays active and can still
 * receive the exit event.
 */
#include "Game/Scripts/Damaged/FakeDoor.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(FakeDoor);

void FakeDoor::Start() {
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
}

void FakeDoor::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kPlayer)) Show(false);
}

void FakeDoor::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kPlayer)) Show(true);
}

void FakeDoor::Show(bool shown) {
    if (spriteRenderer) spriteRenderer->SetEnabled(shown);
}

}  // namespace fakeout
