#pragma once
// The hopper: while the character is near, hops toward it every jumpInterval seconds, but only
// from the ground. It harms nobody by itself; a lethal hopper also carries a DamagedObjects.

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

class JumperEnemy : public engine::Component {
    ENGINE_COMPONENT(JumperEnemy)
public:
    engine::AudioClip audioClipJump;
    // It acts only while the character is at most this far (in the plane).
    float detectionRange = 5;
    // Vertical speed of a hop.
    float jumpForce = 10;
    // Horizontal speed of a hop toward a character level with it.
    float moveSpeed = 2;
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

    bool grounded() const { return isGrounded; }
    float countdown() const { return jumpTimer; }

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
