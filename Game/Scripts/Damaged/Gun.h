#pragma once
// A gun: while the character's body is inside its trigger area it fires a volley every
// fireRate seconds from its fire point, optionally turning to aim at the character. Bullets
// come from the BulletPool on the same object.

#include "Engine/Core/Component.h"

namespace engine {
class Animator;
}

namespace fakeout {

class BulletPool;

class Gun : public engine::Component {
    ENGINE_COMPONENT(Gun)
public:
    // Where bullets appear and which way they face.
    engine::Handle<engine::GameObject> firePoint;
    // Time between volleys, in seconds.
    float fireRate = 0.5f;
    // Bullets in one volley, a count.
    int bulletsPerShot = 1;
    // Turns the gun to aim at the character.
    bool followPlayer = false;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // One volley: bulletsPerShot bullets from the fire point, then the "Fire" trigger.
    void Fire();

    bool SeesPlayer() const { return static_cast<bool>(player); }
    engine::GameObject* LastBullet() const { return bullet.Get(); }

private:
    // Free-running: the first volley after an entry comes at the clock's next expiry.
    float fireTimer = 0;
    engine::Handle<engine::GameObject> player;
    engine::Handle<BulletPool> bulletPool;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> bullet;
};

}  // namespace fakeout
