#pragma once
// The hopper: while the character is near, hops toward it every jumpInterval seconds, but only
// from the ground. It harms nobody by itself; a lethal hopper also carries a DamagedObjects.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace fakeout {

class JumperEnemy : public engine::Component {
    ENGINE_COMPONENT(JumperEnemy)
public:
    // The sound of a hop.
    engine::AudioClip audioClipJump;
    // It acts only while the character is at most this far (in the plane), in world units.
    float detectionRange = 5;
    // Sets the vertical velocity of a hop, in units per second.
    float jumpForce = 10;
    // Horizontal speed of a hop toward a character level with it, in units per second.
    float moveSpeed = 2;
    // Time between hops, in seconds.
    float jumpInterval = 2;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    bool Grounded() const { return isGrounded; }
    float Countdown() const { return jumpTimer; }

private:
    void JumpTowardsPlayer();
    static bool IsGround(const engine::GameObject* other);
    void Touch(const engine::GameObject* other);
    void Leave(const engine::GameObject* other);

    engine::Handle<engine::Rigidbody2D> rb;
    engine::Handle<engine::GameObject> player;
    float jumpTimer = 0;
    bool isGrounded = false;
    engine::Handle<engine::Animator> animator;
};

}  // namespace fakeout
