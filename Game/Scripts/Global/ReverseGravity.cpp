/*
 * Flips the sign of the gravity scale on the object's Rigidbody2D once, at start, if the option is
 * on.
 */
#include "Game/Scripts/Global/ReverseGravity.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ReverseGravity);

void ReverseGravity::Fields(engine::FieldVisitor& f) {
    f("reverseGravity", reverseGravity);
}

void ReverseGravity::Start() {
    if (!reverseGravity) return;
    auto* rb2d = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (!rb2d) {
        log().Error("ReverseGravity on \"" + gameObject()->Path() +
                    "\" has no Rigidbody2D on its object; nothing reversed");
        return;
    }
    // Negated, not forced below zero: a scale of 2 becomes -2, but one set to -2 in the scene
    // becomes 2.
    rb2d->SetGravityScale(-rb2d->gravityScale);
}

}  // namespace fakeout
