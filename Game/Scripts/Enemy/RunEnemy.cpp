/*
 * Makes an enemy look ahead with a ray, wind up on seeing the player, charge in a straight line
 * and turn round at obstacles. Update casts the ray first and then moves or idles according to
 * isPlayerInSight. Run performs the wind-up and switches the charge on; an obstacle close ahead
 * switches it off and starts Rotate. The runFinish flag links the two: the wind-up clears it, and
 * a turn allows the next one.
 */
#include "Game/Scripts/Enemy/RunEnemy.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(RunEnemy);

void RunEnemy::Fields(engine::FieldVisitor& f) {
    f("player", player);
    f("moveSpeed", moveSpeed);
    f("detectionRange", detectionRange);
    f("playerLayer", playerLayer);
    f("animator", animator);
}

void RunEnemy::Start() {
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    std::string missing;
    if (!rb) missing += " a Rigidbody2D on its object (it cannot charge)";
    if (!animator) missing += std::string(missing.empty() ? "" : ",") + " its animator (field \"animator\")";
    if (!missing.empty())
        log().Error("RunEnemy on \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\" lacks" + missing);
}

void RunEnemy::OnDisable() {
    // Switching the object off ends its routines for good. A wind-up cut short would otherwise
    // leave it unable ever to wind up again (until a turn); a charge in progress goes on.
    if (!isPlayerInSight) {
        runFinish = true;
        SetAnim("Active", false);
    }
}

void RunEnemy::SetAnim(const char* name, bool value) {
    // The animator is optional: without one the enemy still behaves the same, only unanimated.
    if (animator) animator->SetBool(name, value);
}

void RunEnemy::Update() {
    // Looking before moving lets an obstacle end the charge in the same frame, before the velocity
    // is set again.
    CheckForPlayer();
    if (isPlayerInSight)
        MoveTowardsPlayer();
    else
        SetAnim("Run", false);
}

void RunEnemy::CheckForPlayer() {
    // A positive x scale means facing left. At x = 5 with scale 1 the ray starts at 4 and runs
    // left; with scale -1 it starts at 6 and runs right.
    const float s = transform().localScale().x;
    const engine::Vec2 p = transform().position().xy();
    // One scale unit ahead of the centre, so the enemy does not see itself.
    engine::RaycastHit2D hit =
        engine::Physics2D(runtime()).Raycast({p.x - s, p.y}, {-s, 0}, detectionRange, playerLayer);
    if (!hit) return;
    const engine::GameObject& seen = *hit.collider->gameObject();
    // Only the first collider hit is considered, so an object in front of the player hides it from
    // the enemy.
    if (seen.CompareTag(tags::kPlayer)) {
        // The running check covers the wind-up and runFinish the charge after it, so a player who
        // stays in view does not trigger a second wind-up.
        if (!runRoutine.IsRunning() && runFinish) runRoutine = StartRoutine(Run());
        return;
    }
    const bool obstacle = seen.CompareTag(tags::kGround) || seen.CompareTag(tags::kEnemy) ||
                          seen.CompareTag(tags::kStaticSpike) || seen.CompareTag(tags::kBox);
    // The distance is taken from the centre, not from the start of the ray. The routine check
    // keeps the turn from restarting each frame while the obstacle is still ahead.
    if (obstacle && engine::Vec2::Distance(p, hit.point) < kObstacleDistance && !rotateRoutine.IsRunning()) {
        log().Info("Ground");
        isPlayerInSight = false;
        SetAnim("Run", false);
        rotateRoutine = StartRoutine(Rotate());
        runFinish = true;
    }
}

void RunEnemy::MoveTowardsPlayer() {
    // The vertical speed is passed through, so the charge does not cancel a fall.
    if (rb) rb->SetVelocity({moveSpeed * direction.x, rb->velocity().y});
}

engine::Routine RunEnemy::Run() {
    SetAnim("Active", true);
    runFinish = false;
    co_await engine::WaitForSeconds(kWindUpSeconds);
    // From here on Update drives the enemy; during the wait above it only kept looking.
    isPlayerInSight = true;
    SetAnim("Active", false);
    SetAnim("Run", true);
    // The direction of the character at the end of the wind-up holds for the whole charge.
    if (player)
        direction = player->transform().position().x < transform().position().x ? engine::Vec2{-1, 0}
                                                                                : engine::Vec2{1, 0};
    runRoutine = {};
}

engine::Routine RunEnemy::Rotate() {
    log().Info("Rotate");
    SetAnim("Run", false);
    co_await engine::WaitForSeconds(kTurnSeconds);
    // A turn writes exactly 1 or -1, so the exact comparison holds for later turns. The ray reads
    // the same x scale and so looks the other way afterwards.
    transform().SetLocalScale(transform().localScale().x == 1 ? engine::Vec3{-1, 1, 1}
                                                              : engine::Vec3{1, 1, 1});
    rotateRoutine = {};
}

}  // namespace fakeout
