#pragma once
// An object the player picks up with a finger (or the mouse) and moves: it floats while held,
// keeping the offset at which it was picked, and falls again when let go.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"

namespace engine {
class Camera;
class Rigidbody2D;
}  // namespace engine

namespace fakeout {

class DraggableObject : public engine::Component {
    ENGINE_COMPONENT(DraggableObject)
public:
    void Start() override;
    void Update() override;

    bool Dragging() const { return isDragging; }

private:
    void CheckTouchOrClick(engine::Vec2 point);
    void DragTo(engine::Vec2 point);
    // The press that began on this object's collider ended, wherever the pointer is now.
    void ReleasePress();
    bool WorldPoint(engine::Vec2 screen, engine::Vec2& out);

    // Own position minus the pointer's world point at the pick.
    engine::Vec3 offset{};
    bool isDragging = false;
    engine::Handle<engine::Camera> cam;
    // May be absent: then only the gravity changes are skipped.
    engine::Handle<engine::Rigidbody2D> rb;
    // A press began on this object's collider and has not been released yet.
    bool pressedOnObject = false;
};

}  // namespace fakeout
