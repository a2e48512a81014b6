#include "Game/Scripts/Interact/RotatableObject.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Renderers.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(RotatableObject);

void RotatableObject::Fields(engine::FieldVisitor& f) {
    f("rotationAngle", rotationAngle);
    f("rotationDuration", rotationDuration);
}

void RotatableObject::Update() {
    engine::InputState& in = engine::Input(runtime());
    // A phone tap arrives both as a mouse press and as a touch; both turns aim at the same
    // angle, so the object turns once.
    if (in.GetMouseButtonDown(0) && HitsThisObject(in.mousePosition())) RotateObject();
    if (in.touchCount() > 0) {
        const engine::Touch touch = in.GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began && HitsThisObject(touch.position)) RotateObject();
    }
}

bool RotatableObject::HitsThisObject(engine::Vec2 screen) {
    engine::Camera* cam = engine::Camera::main(runtime());
    if (!cam) {
        log().ErrorOnce(this, "RotatableObject on \"" + gameObject()->Path() +
                                  "\": no main camera (tagged \"MainCamera\"); it cannot be tapped");
        return false;
    }
    const engine::Vec2 point = cam->ScreenToWorldPoint(screen);
    engine::RaycastHit2D hit = engine::Physics2D(runtime()).Raycast(point, {0, 0}, 0);
    return hit && hit.collider->gameObject() == gameObject();
}

void RotatableObject::RotateObject() {
    // A turn under way is not stopped: the new one starts from the angle of this moment.
    const float target = transform().rotationZ() + rotationAngle;
    engine::Tween::RotateTo(*gameObject(), target, rotationDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace fakeout
