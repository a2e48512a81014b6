#include "Game/Scripts/Enemy/WalkEnmy.h"

#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(WalkEnmy);

void WalkEnmy::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("waitTime", waitTime);
    f("moveTargetDots", moveTargetDots);
}

void WalkEnmy::Start() {
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    anim.Reset(gameObject()->GetComponent<engine::Animator>());
    // The template may carry the markers as its own children; they must stay put while it walks.
    if (moveTargetDots && moveTargetDots->parent()) moveTargetDots->SetParent(nullptr, true);
}

bool WalkEnmy::MarkersReady() {
    if (rb && moveTargetDots && moveTargetDots->childCount() >= 2) return true;
    std::string why = !rb ? "has no Rigidbody2D on its object"
                          : (!moveTargetDots ? "moveTargetDots is not set"
                                             : "moveTargetDots \"" + moveTargetDots->Path() +
                                                   "\" needs two children (right end, left end)");
    log().ErrorOnce(this, "WalkEnmy on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": " + why + "; it stands still");
    return false;
}

void WalkEnmy::SetWalk(bool walk) {
    if (anim) anim->SetBool("Walk", walk);
}

void WalkEnmy::OnDisable() {
    // Switching the object off ends the pause routine for good; without this the patroller would
    // stand forever once switched on again. It pauses afresh if it is still past its end.
    isWaiting = false;
}

void WalkEnmy::Update() {
    if (!isWaiting && MarkersReady()) Move();
}

void WalkEnmy::Move() {
    SetWalk(true);
    const float x = transform().position().x;
    const float vy = rb->velocity().y;
    if (movingRight) {
        rb->SetVelocity({speed, vy});
        if (x >= moveTargetDots->GetChild(0)->transform().position().x) StartRoutine(WaitAndTurn());
    } else {
        rb->SetVelocity({-speed, vy});
        if (x <= moveTargetDots->GetChild(1)->transform().position().x) StartRoutine(WaitAndTurn());
    }
}

engine::Routine WalkEnmy::WaitAndTurn() {
    isWaiting = true;
    SetWalk(false);
    // The vertical speed is zeroed too; gravity takes over again from the next step.
    if (rb) rb->SetVelocity({0, 0});
    co_await engine::WaitForSeconds(waitTime);
    movingRight = !movingRight;
    Flip();
    isWaiting = false;
}

void WalkEnmy::Flip() {
    engine::Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
}

}  // namespace fakeout
