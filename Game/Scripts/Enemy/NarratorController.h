#pragma once
// The narrator: paces back and forth to the right of where it stands, and runs away from the
// character when touched, then paces again from where it landed.

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

class NarratorController : public engine::Component {
    ENGINE_COMPONENT(NarratorController)
public:
    // The character's body, set when it touches the narrator.
    engine::Handle<engine::GameObject> player;
    // Length of the patrol leg, to the right of the start point, in world units.
    float patrolDistance = 2;
    // Time per patrol leg, in seconds (a duration, not a speed).
    float patrolSpeed = 1;
    // Length of the flight, in world units.
    float fleeDistance = 5;
    // Flight speed, in units per second: the flight lasts fleeDistance / fleeSpeed seconds.
    float fleeSpeed = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool Fleeing() const { return isFleeing; }

private:
    void StartPatrol();
    void FleeFromPlayer();
    void OnFleeComplete();

    engine::Vec2 startPoint{};
    bool isFleeing = false;
    engine::Tween patrolTween;
};

}  // namespace fakeout
