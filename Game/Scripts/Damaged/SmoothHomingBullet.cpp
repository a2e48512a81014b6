#include "Game/Scripts/Damaged/SmoothHomingBullet.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(SmoothHomingBullet);

void SmoothHomingBullet::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("rotateSpeed", rotateSpeed);
    f("player", player);
    f("detectionRange", detectionRange);
}

void SmoothHomingBullet::Awake() {
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
}

void SmoothHomingBullet::OnEnable() {
    // A pool fills while its scene wakes, possibly before the character's object is active and
    // findable; the first shot looks again.
    if (!player) player.Reset(runtime().FindWithTag(tags::kPlayer));
}

void SmoothHomingBullet::FixedUpdate() {
    if (!rb) {
        log().ErrorOnce(this, "SmoothHomingBullet on \"" + gameObject()->Path() + "\" in scene \"" +
                                  runtime().ActiveSceneName() +
                                  "\" has no Rigidbody2D on its object; it does not move");
        return;
    }
    const engine::Vec2 facing = transform().right();
    if (player) {
        const engine::Vec2 target = player->transform().position().xy();
        if (engine::Vec2::Distance(transform().position().xy(), target) <= detectionRange) {
            const engine::Vec2 direction = (target - rb->position()).Normalized();
            // The sine of the angle from the facing to the character: fastest square to the side,
            // nothing straight ahead or straight behind.
            rb->SetAngularVelocity(rotateSpeed * (facing.x * direction.y - facing.y * direction.x));
        }
    }
    rb->SetVelocity(facing * speed);
}

}  // namespace fakeout
