#pragma once
// The charger: looks along its facing with a ray, winds up for 0.2 s when the character is the
// first thing it sees, then charges in the character's direction until an obstacle comes
// close; then it stops being driven, waits 1 s and turns. Positive horizontal scale means it
// looks toward negative x. It harms nobody by itself; a lethal charger also carries a
// DamagedObjects.

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace fakeout {

class RunEnemy : public engine::Component {
    ENGINE_COMPONENT(RunEnemy)
public:
    // Replaced at start by the object tagged "Player".
    engine::Handle<engine::GameObject> player;
    // Charge speed, in units per second.
    float moveSpeed = 2;
    // Length of the sight ray, in world units.
    float detectionRange = 5;
    // Layers the sight ray can hit (bit i: layer i): the character's and the obstacles'.
    int playerLayer = 0;
    // Plays "Active" during the wind-up and "Run" during the charge.
    engine::Handle<engine::Animator> animator;

    // An obstacle nearer than this to the enemy's centre ends a charge and makes it turn, in world units.
    static constexpr float kObstacleDistance = 2.0f;
    // Length of the wind-up and of the pause before a turn, in seconds.
    static constexpr float kWindUpSeconds = 0.2f;
    static constexpr float kTurnSeconds = 1.0f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool Charging() const { return isPlayerInSight; }
    engine::Vec2 ChargeDirection() const { return direction; }

private:
    void CheckForPlayer();
    void MoveTowardsPlayer();
    engine::Routine Run();
    engine::Routine Rotate();
    void SetAnim(const char* name, bool value);

    engine::Handle<engine::Rigidbody2D> rb;
    bool isPlayerInSight = false;
    engine::Vec2 direction{1, 0};
    engine::RoutineHandle rotateRoutine;
    engine::RoutineHandle runRoutine;
    bool runFinish = true;
};

}  // namespace fakeout
