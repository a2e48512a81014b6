#pragma once
// The narrator: paces back and forth to the right of where it stands, and runs away from the
// character when touched, then paces again from where it landed.

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

class NarratorController : public engine::Component {
    ENGINE_COMPONENT(NarratorController)
public:
    // The character's body, set when it touches the narrator.
    engine::Handle<engine::GameObject> player;
    // Length of the patrol leg, to the right of the start point.
    float patrolDistance = 2;
    // Seconds per patrol leg (a duration, not a speed).
    float patrolSpeed = 1;
    float fleeDistance = 5;
    // Units per second: the flight lasts fleeDistance / fleeSpeed seconds.
    float fleeSpeed = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool fleeing() const { return isFleeing; }

private:
    void StartPatrol();
    void FleeFromPlayer();
    void OnFleeComplete();

    engine::Vec2 startPoint{};
    bool isFleeing = false;
    engine::Tween patrolTween;
};

}  // namespace fakeout
