/*
 * Moves an enemy toward the player while the player is turned away, and stops it otherwise. Each
 * Update tests the player's facing, raises or clears the speed, moves, and then mirrors the enemy
 * toward the player. The helpers use the player handle unchecked, so they rely on the test at the
 * top of Update.
 */
#include "Game/Scripts/Enemy/FlyingEnemy.h"

#include <cmath>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(FlyingEnemy);

void FlyingEnemy::Fields(engine::FieldVisitor& f) {
    f("maxSpeed", maxSpeed);
    f("acceleration", acceleration);
}

void FlyingEnemy::Start() {
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    initialScale = transform().localScale();
}

void FlyingEnemy::Update() {
    if (!player) return;
    const float dt = time().deltaTime;
    if (IsPlayerFacingEnemy()) {
        // With the defaults of 5 and 2, top speed takes 2.5 seconds of unbroken approach.
        currentSpeed = engine::mathf::MoveTowards(currentSpeed, maxSpeed, acceleration * dt);
        MoveTowardsPlayer(currentSpeed);
    } else {
        // Looked at, it freezes, and the next approach starts from a standstill.
        currentSpeed = 0;
    }
    FlipEnemy();
}

bool FlyingEnemy::IsPlayerFacingEnemy() const {
    // The sign of the scale gives the facing, positive being right. A player at x 0 with scale 1
    // and an enemy at -3 give d = -3, so the enemy is behind. Equal x counts as being seen.
    const float s = player->transform().localScale().x;
    const float d = transform().position().x - player->transform().position().x;
    return (s < 0 && d > 0) || (s > 0 && d < 0);
}

void FlyingEnemy::MoveTowardsPlayer(float speed) {
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to = player->transform().position();
    if ((to - from).Length() <= 1e-5f) return;
    // Never past the character: a long frame would otherwise make it jitter around it.
    transform().SetPosition(engine::Vec3::MoveTowards(from, to, speed * time().deltaTime));
}

void FlyingEnemy::FlipEnemy() {
    // The absolute value makes the result independent of how the scene mirrored the enemy.
    const float x = std::fabs(initialScale.x);
    const bool right = player->transform().position().x > transform().position().x;
    transform().SetLocalScale({right ? x : -x, initialScale.y, initialScale.z});
}

}  // namespace fakeout
