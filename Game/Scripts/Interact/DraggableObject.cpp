/*
 * Lets the mouse or the first touch pick up, move and drop an object, both handled in the same
 * Update. A press goes to CheckTouchOrClick, which starts a drag if it hits this object, held
 * frames go to DragTo and the end of the press goes to ReleasePress. isDragging gates the moves,
 * while pressedOnObject gates the return of gravity. WorldPoint supplies the world position for
 * picks and moves.
 */
#include "Game/Scripts/Interact/DraggableObject.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DraggableObject);

void DraggableObject::Start() {
    cam.Reset(engine::Camera::main(runtime()));
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
}

bool DraggableObject::WorldPoint(engine::Vec2 screen, engine::Vec2& out) {
    // Retried whenever the handle is empty, so a main camera that appears after Start is still
    // found.
    if (!cam) cam.Reset(engine::Camera::main(runtime()));
    if (!cam) {
        log().ErrorOnce(this, "DraggableObject on \"" + gameObject()->Path() +
                                  "\": no main camera (tagged \"MainCamera\"); it cannot be picked");
        return false;
    }
    out = cam->ScreenToWorldPoint(screen);
    return true;
}

void DraggableObject::Update() {
    engine::InputState& in = engine::Input(runtime());
    engine::Vec2 p;
    // On a phone the first touch also drives mouse button 0; both lead to the same point.
    if (in.GetMouseButtonDown(0) && WorldPoint(in.mousePosition(), p)) CheckTouchOrClick(p);
    if (in.GetMouseButton(0) && isDragging && WorldPoint(in.mousePosition(), p)) DragTo(p);
    // Needs no world point, so a drag ends even when there is no camera.
    if (in.GetMouseButtonUp(0)) {
        isDragging = false;
        ReleasePress();
    }
    if (in.touchCount() > 0) {
        const engine::Touch touch = in.GetTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                if (WorldPoint(touch.position, p)) CheckTouchOrClick(p);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                if (isDragging && WorldPoint(touch.position, p)) DragTo(p);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                isDragging = false;
                ReleasePress();
                break;
        }
    }
}

void DraggableObject::CheckTouchOrClick(engine::Vec2 point) {
    engine::Collider2D* hit = engine::Physics2D(runtime()).OverlapPoint(point);
    // Only the one collider returned by the query counts, so if it belongs to another object at
    // that point, this one is not picked.
    if (!hit || hit->gameObject() != gameObject()) return;
    isDragging = true;
    pressedOnObject = true;
    // An object at (3, 2) pressed at (2.5, 2) stores (0.5, 0). Moving the pointer to (4, 3) then
    // puts it at (4.5, 3), so its centre does not jump to the pointer.
    offset = transform().position() - engine::Vec3(point, 0);
    if (rb) {
        rb->SetGravityScale(0);
        // Held means held: what it was doing before the pick does not carry it off.
        rb->SetVelocity({0, 0});
    }
}

void DraggableObject::DragTo(engine::Vec2 point) {
    const engine::Vec3 here = transform().position();
    transform().SetPosition(engine::Vec3(point.x + offset.x, point.y + offset.y, here.z));
    // Cleared on every held frame, so speed gained from contacts between frames does not build up.
    if (rb) rb->SetVelocity({0, 0});
}

void DraggableObject::ReleasePress() {
    // One lifted finger can arrive both as a mouse release and as a touch end; the second call
    // stops here. Releases of presses that began elsewhere stop here too and leave gravity alone.
    if (!pressedOnObject) return;
    pressedOnObject = false;
    // Whatever the scene had set, a dropped object falls at the normal rate.
    if (rb) rb->SetGravityScale(1);
}

}  // namespace fakeout
