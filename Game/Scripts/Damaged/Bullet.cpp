/*
 * Aims a bullet and ends its flight; moving it is left to other components. Trigger and collision
 * contacts both go to Hit, which gives the bullet back to its pool or, without one, deactivates
 * it.
 */
#include "Game/Scripts/Damaged/Bullet.h"

#include <cmath>
#include <string_view>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Game/Scripts/Damaged/BulletPool.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Bullet);

void Bullet::Fields(engine::FieldVisitor& f) {
    f("bulletPool", bulletPool);
}

void Bullet::Fire(engine::Vec2 direction) {
    transform().SetLocalEulerAngles({0, 0, 0});
    // atan2 gives radians from the x axis, turned here into degrees: direction (0, 1) becomes 90,
    // (-1, 0) becomes 180. Length does not matter, so the direction need not be normalised.
    transform().SetRotationZ(std::atan2(direction.y, direction.x) * engine::kRad2Deg);
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    Hit(other.gameObject());
}

void Bullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Hit(collision.gameObject);
}

void Bullet::Hit(const engine::GameObject* other) {
    if (!other) return;
    for (std::string_view tag : {tags::kPlayer, tags::kGround, tags::kIceGround, tags::kBox}) {
        if (!other->CompareTag(tag)) continue;
        if (BulletPool* pool = bulletPool.Get())
            pool->ReturnBullet(*gameObject());
        else
            // A bullet placed in a scene by hand has no pool to go back to: it just vanishes.
            gameObject()->SetActive(false);
        // Stops at the first matching tag, so one contact returns the bullet once.
        return;
    }
}

}  // namespace fakeout
