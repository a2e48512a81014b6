#include "Game/Scripts/Enemy/NarratorController.h"

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(NarratorController);

void NarratorController::Fields(engine::FieldVisitor& f) {
    f("player", player);
    f("patrolDistance", patrolDistance);
    f("patrolSpeed", patrolSpeed);
    f("fleeDistance", fleeDistance);
    f("fleeSpeed", fleeSpeed);
}

void NarratorController::Start() {
    startPoint = transform().position().xy();
    StartPatrol();
}

void NarratorController::StartPatrol() {
    // Killed where it is, without completing.
    if (patrolTween.IsActive()) patrolTween.Kill();
    patrolTween = engine::Tween::MoveX(*gameObject(), startPoint.x + patrolDistance, patrolSpeed)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void NarratorController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kPlayer) || isFleeing) return;
    player.Reset(other.gameObject());
    FleeFromPlayer();
}

void NarratorController::FleeFromPlayer() {
    isFleeing = true;
    if (patrolTween.IsActive()) patrolTween.Kill();
    const engine::Vec3 p = transform().position();
    // Straight away from the character, to the right on a tie, at its own height.
    const bool right = !player || p.x >= player->transform().position().x;
    const engine::Vec3 target{right ? p.x + fleeDistance : p.x - fleeDistance, p.y, 0};
    // A flight of no speed would last forever; it is taken as a jump instead.
    const float duration = fleeSpeed > 0 ? fleeDistance / fleeSpeed : 0;
    engine::Handle<NarratorController> self(this);
    engine::Tween::Move(*gameObject(), target, duration).SetEase(engine::Ease::OutSine).OnComplete([self] {
        if (NarratorController* n = self.Get()) n->OnFleeComplete();
    });
}

void NarratorController::OnFleeComplete() {
    isFleeing = false;
    startPoint = transform().position().xy();
    StartPatrol();
}

}  // namespace fakeout
