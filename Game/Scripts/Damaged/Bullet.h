#pragma once
// Every pooled projectile carries one: it aims the bullet when fired and hands it back to its
// pool when it meets the character, the ground, ice or a box. A motion component on the same
// object moves it; a kill component, when present, makes it hurt.

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace fakeout {

class BulletPool;

class Bullet : public engine::Component {
    ENGINE_COMPONENT(Bullet)
public:
    // The pool the bullet returns to; set by the pool that made it.
    engine::Handle<BulletPool> bulletPool;

    void Fields(engine::FieldVisitor& f) override;

    // Turns the bullet so that its facing (local x axis) points along the direction.
    void Fire(engine::Vec2 direction);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Hit(const engine::GameObject* other);
};

}  // namespace fakeout
