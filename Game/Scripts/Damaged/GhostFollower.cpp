/*
 * Each frame Update finds the two recorded samples on either side of the moment followDelay
 * seconds ago, blends them into a goal position and a vertical speed, and moves towards the goal.
 * AnimationUpdate then turns the blended values and the distance really covered into animator
 * flags. Start must have resolved the handles first; without a recorder nothing moves.
 */
#include "Game/Scripts/Damaged/GhostFollower.h"

#include <cmath>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Damaged/PlayerTrailRecorder.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GhostFollower);

void GhostFollower::Fields(engine::FieldVisitor& f) {
    f("player", player);
    f("followDelay", followDelay);
    f("moveSpeed", moveSpeed);
}

void GhostFollower::Start() {
    if (player) recorder.Reset(player->GetComponent<PlayerTrailRecorder>());
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    lastPosition = transform().position();
    // Lets Update tell a recorder lost during play, which it warns about, from one that was never
    // found and is reported below.
    hadRecorder = static_cast<bool>(recorder);
    const std::string where = "GhostFollower on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": ";
    if (!player)
        log().Error(where + "player is not set; the ghost stays where it is");
    else if (!recorder)
        log().Error(where + "player \"" + player->Path() +
                    "\" has no PlayerTrailRecorder; the ghost stays where it is");
    if (!animator) log().Error(where + "its object has no Animator; the ghost moves without animating");
    if (!spriteRenderer)
        log().Error(where + "its object has no SpriteRenderer; the ghost does not turn around");
}

void GhostFollower::Update() {
    const float dt = time().deltaTime;
    // At time scale 0 nothing replays, and the running speed would divide by zero.
    if (dt <= 0) return;
    if (!recorder) {
        // A missing recorder was reported at start; one that went away is reported once now.
        if (hadRecorder)
            log().WarnOnce(this, "GhostFollower on \"" + gameObject()->Path() +
                                     "\": the recorder is gone; the ghost stops");
        return;
    }
    const float replayTime = static_cast<float>(time().time) - followDelay;
    const PlayerTrailRecorder::TrailPoint* previous = nullptr;
    const PlayerTrailRecorder::TrailPoint* next = nullptr;
    // Samples run oldest first, so the scan stops at the first one later than the replay time,
    // leaving previous as the newest sample at or before it. The raw pointers borrow from the
    // recorder's trail and must not be kept beyond this call.
    for (const auto& point : recorder->RecordedTrail().Samples()) {
        if (point->timestamp <= replayTime) {
            previous = point.get();
        } else {
            next = point.get();
            break;
        }
    }
    // Not yet a point old enough, or the replay has caught up with the newest one.
    if (!previous || !next) return;

    const float span = next->timestamp - previous->timestamp;
    // Samples at 4.0 and 4.1 with a replay time of 4.025 give t = 0.25, a quarter of the way from
    // previous to next.
    const float t = span > 0 ? engine::mathf::Clamp01((replayTime - previous->timestamp) / span) : 1.0f;
    const engine::Vec2 goal = previous->position + (next->position - previous->position) * t;

    engine::Transform& self = transform();
    const engine::Vec3 here = self.position();
    if (spriteRenderer && std::fabs(goal.x - here.x) > kFacingDeadZone)
        spriteRenderer->flipX = goal.x < here.x;
    // The goal takes the ghost's own z, so its depth never changes. The step is capped: at
    // moveSpeed 10 and a 0.02 s frame it covers at most 0.2 units, and the ghost lags behind a
    // faster trail.
    self.SetPosition(engine::Vec3::MoveTowards(here, engine::Vec3(goal, here.z), moveSpeed * dt));

    const float vy = previous->velocityY + (next->velocityY - previous->velocityY) * t;
    // Counts as grounded only if both samples were, so a take-off or landing between them plays as
    // airborne. This call must come before lastPosition is overwritten, or the measured run speed
    // would be zero.
    AnimationUpdate(vy, previous->isGrounded && next->isGrounded);
    lastPosition = self.position();
}

void GhostFollower::AnimationUpdate(float vy, bool grounded) {
    if (!animator) return;
    const float dt = time().deltaTime;
    const float runSpeed = dt > 0 ? std::fabs(transform().position().x - lastPosition.x) / dt : 0.0f;
    engine::Animator& a = *animator;
    const MotionFlagIds::Ids ids = flags.For(a);
    // SetBool itself leaves an unchanged value alone.
    a.SetBool(ids.run, runSpeed > kRunSpeed);
    // Down and up exclude each other, and both are false on the ground or while the vertical speed
    // is within 0.1 of zero.
    a.SetBool(ids.down, vy < -kFallSpeed && !grounded);
    a.SetBool(ids.up, vy > kFallSpeed && !grounded);
}

}  // namespace fakeout
