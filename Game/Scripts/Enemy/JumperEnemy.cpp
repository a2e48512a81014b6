/*
 * Makes an enemy hop toward the player at intervals while the player is near. Update runs a
 * countdown and launches a hop once the time is up and the enemy is grounded. The collision and
 * trigger callbacks supply the grounded flag through Touch and Leave, which also switch the
 * animator's "Jump" value, so the animation follows contact with the ground rather than the launch
 * itself.
 */
#include "Game/Scripts/Enemy/JumperEnemy.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(JumperEnemy);

void JumperEnemy::Fields(engine::FieldVisitor& f) {
    f("audioClipJump", audioClipJump);
    f("detectionRange", detectionRange);
    f("jumpForce", jumpForce);
    f("moveSpeed", moveSpeed);
    f("jumpInterval", jumpInterval);
}

void JumperEnemy::Start() {
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    // The first hop therefore comes after a full interval spent in range.
    jumpTimer = jumpInterval;
    if (!rb)
        log().Error("JumperEnemy on \"" + gameObject()->Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\" has no Rigidbody2D on its object; it never hops");
}

void JumperEnemy::Update() {
    if (!player) return;
    const engine::Vec2 d = player->transform().position().xy() - transform().position().xy();
    // Out of range the countdown is paused, not reset: with 1.2 seconds left, it resumes at 1.2.
    if (d.Length() > detectionRange) return;
    jumpTimer -= time().deltaTime;
    // Still in the air when the time is up: the hop comes in the first grounded frame.
    if (jumpTimer <= 0 && isGrounded) {
        JumpTowardsPlayer();
        // Set afresh rather than added to, so time spent waiting for the ground is not made up:
        // from -0.3 it goes to 2, not 1.7.
        jumpTimer = jumpInterval;
    }
}

void JumperEnemy::JumpTowardsPlayer() {
    if (!player || !rb) return;
    if (audioClipJump)
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(audioClipJump, nullptr, 1.0f);
    // The full horizontal speed only toward a character level with it; straight up under or over it.
    const engine::Vec3 u = (player->transform().position() - transform().position()).Normalized();
    // For a player 3 to the right and 4 up, u.x is 0.6, so a moveSpeed of 2 gives 1.2 sideways.
    // The upward speed is jumpForce whatever the direction.
    rb->SetVelocity({u.x * moveSpeed, jumpForce});
}

bool JumperEnemy::IsGround(const engine::GameObject* other) {
    // Untagged objects count as ground too, while a null object does not.
    return other && (other->CompareTag(tags::kGround) || other->CompareTag(tags::kBox) ||
                     other->CompareTag(tags::kUntagged));
}

void JumperEnemy::Touch(const engine::GameObject* other) {
    if (!IsGround(other)) return;
    isGrounded = true;
    if (animator) animator->SetBool("Jump", false);
}

// Leaving one of two ground objects clears the flag even though the other still carries the enemy.
// The Stay callbacks, which go through Touch, set it again.
void JumperEnemy::Leave(const engine::GameObject* other) {
    if (!IsGround(other)) return;
    isGrounded = false;
    if (animator) animator->SetBool("Jump", true);
}

void JumperEnemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Touch(collision.gameObject);
}

void JumperEnemy::OnCollisionStay2D(const engine::Collision2D& collision) {
    Touch(collision.gameObject);
}

void JumperEnemy::OnCollisionExit2D(const engine::Collision2D& collision) {
    Leave(collision.gameObject);
}

// Trigger contacts feed the same flag as solid ones, so a trigger with a ground tag also permits a
// hop.
void JumperEnemy::OnTriggerEnter2D(engine::Collider2D& other) {
    Touch(other.gameObject());
}

void JumperEnemy::OnTriggerStay2D(engine::Collider2D& other) {
    Touch(other.gameObject());
}

void JumperEnemy::OnTriggerExit2D(engine::Collider2D& other) {
    Leave(other.gameObject());
}

}  // namespace fakeout
