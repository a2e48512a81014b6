#pragma once
// The patroller: walks back and forth between two markers and stands a while at each end.
// It harms nobody by itself; a lethal patroller also carries a DamagedObjects.

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

class WalkEnmy : public engine::Component {
    ENGINE_COMPONENT(WalkEnmy)
public:
    float speed = 2;
    // Seconds at each end.
    float waitTime = 2;
    // Holder of the markers: its first child marks the right end, its second the left end.
    engine::Handle<engine::GameObject> moveTargetDots;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool walkingRight() const { return movingRight; }
    bool waiting() const { return isWaiting; }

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
    bool setupLogged = false;
};

}  // namespace fakeout
