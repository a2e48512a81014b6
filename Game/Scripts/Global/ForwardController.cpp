/*
 * Raises the shared flag when a trigger overlap with a Ground object begins and lowers it when a
 * solid contact with one ends; the end of a trigger overlap changes nothing here.
 */
#include "Game/Scripts/Global/ForwardController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ForwardController);

void ForwardController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kGround)) forwardActive = true;
}

void ForwardController::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(tags::kGround)) forwardActive = false;
}

}  // namespace fakeout
