/*
 * The trigger callbacks set and clear the player handle, which Update reads to aim and to decide
 * whether an expired timer leads to Fire. Fire takes bullets from the pool, places them at the
 * fire point and launches them along its right axis.
 */
#include "Game/Scripts/Damaged/Gun.h"

#include <cmath>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Scripts/Damaged/Bullet.h"
#include "Game/Scripts/Damaged/BulletPool.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Gun);

void Gun::Fields(engine::FieldVisitor& f) {
    f("firePoint", firePoint);
    f("fireRate", fireRate);
    f("bulletsPerShot", bulletsPerShot);
    f("followPlayer", followPlayer);
}

void Gun::Start() {
    bulletPool.Reset(gameObject()->GetComponent<BulletPool>());
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
}

void Gun::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kPlayer)) player.Reset(other.gameObject());
}

void Gun::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kPlayer)) player.Reset();
}

void Gun::Update() {
    if (player && followPlayer) {
        const engine::Vec3 d = player->transform().position() - transform().position();
        // The factor turns radians into degrees: a player straight above gives atan2 = 1.5708, so
        // 90 degrees.
        transform().SetRotationZ(std::atan2(d.y, d.x) * 57.29578f);
    }
    fireTimer += time().deltaTime;
    if (fireTimer >= fireRate) {
        if (player) Fire();
        // Restarts even when nobody was there to shoot at. Time beyond fireRate is dropped, so a
        // long frame never causes a burst of catch-up volleys.
        fireTimer = 0;
    }
}

void Gun::Fire() {
    if (!bulletPool || !firePoint) {
        log().ErrorOnce(
            this,
            "Gun on \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                "\": " + (!firePoint ? "firePoint is not set" : "there is no BulletPool on its object") +
                "; it fires nothing");
        return;
    }
    const engine::Transform& point = firePoint->transform();
    for (int i = 0; i < bulletsPerShot; ++i) {
        engine::GameObject* shot = bulletPool->GetBullet();
        // A null from the pool cuts the volley short, but the animator trigger below is still set.
        if (!shot) break;
        bullet.Reset(shot);
        shot->transform().SetPosition(point.position());
        shot->transform().SetRotationZ(point.rotationZ());
        if (Bullet* b = shot->GetComponent<Bullet>()) b->Fire(point.right());
    }
    if (animator) animator->SetTrigger("Fire");
}

}  // namespace fakeout
