/*
 * Moves an entering character to the height of a marker object and limits the vertical speed it
 * carries along, all within one trigger handler that keeps no state between entries.
 */
#include "Interact/DownUpPortal.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DownUpPortal);

void DownUpPortal::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* o = other.gameObject();
    if (!o->CompareTag(tags::kPlayer)) return;
    // Looked up at every entry: the camera detaches its markers when it starts.
    engine::GameObject* top = runtime().Find("TopLimit");
    if (!top) {
        log().ErrorOnce(this, "DownUpPortal on \"" + gameObject()->Path() +
                                  "\": no active object named \"TopLimit\"; the character is not sent up");
        return;
    }
    const engine::Vec3 p = o->transform().position();
    // Only the height comes from the marker; x and z stay the character's own.
    o->transform().SetPosition(engine::Vec3{p.x, top->transform().position().y, p.z});
    if (auto* body = o->GetComponent<engine::Rigidbody2D>()) {
        engine::Vec2 v = body->velocity();
        // Compares the size of the speed and keeps its direction: -12 becomes -5, 12 becomes 5 and
        // -3 stays. Horizontal speed passes through unchanged.
        if (std::fabs(v.y) > kMaxVerticalSpeed) {
            v.y = v.y < 0 ? -kMaxVerticalSpeed : kMaxVerticalSpeed;
            body->SetVelocity(v);
        }
    }
}

}  // namespace fakeout
