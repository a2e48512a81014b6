#pragma once
// The patroller: walks back and forth between two markers and stands a while at each end.
// It harms nobody by itself; a lethal patroller also carries a DamagedObjects.

#include "Engine/Core/Component.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace fakeout {

class WalkEnmy : public engine::Component {
    ENGINE_COMPONENT(WalkEnmy)
public:
    // Walking speed, in units per second.
    float speed = 2;
    // Time at each end, in seconds.
    float waitTime = 2;
    // Holder of the markers: its first child marks the right end, its second the left end.
    engine::Handle<engine::GameObject> moveTargetDots;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool WalkingRight() const { return movingRight; }
    bool Waiting() const { return isWaiting; }

private:
    void Move();
    engine::Routine WaitAndTurn();
    void Flip();
    bool MarkersReady();
    void SetWalk(bool walk);

    engine::Handle<engine::Rigidbody2D> rb;
    engine::Handle<engine::Animator> anim;
    bool movingRight = true;
    bool isWaiting = false;
};

}  // namespace fakeout
