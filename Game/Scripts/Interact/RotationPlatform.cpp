/*
 * Turns the platform by running one relative tween after another: Update starts a turn when none
 * is running, and the tween's completion callback clears rotationActive so that a later frame can
 * start the next. In jump mode the jump flag gates only the start of a turn. Separately, the
 * trigger callbacks make an unparented floor object a child of the platform while it is inside,
 * and that is how it gets carried along.
 */
#include "Interact/RotationPlatform.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(RotationPlatform);

void RotationPlatform::Fields(engine::FieldVisitor& f) {
    f("jumpRotationActive", jumpRotationActive);
    f("rotationDirection", rotationDirection);
    f("rotationType", rotationType);
    f("ease", ease);
    f("speed", speed);
    f("angle", angle);
    f("delay", delay);
    f("directionObject", directionObject);
}

void RotationPlatform::Start() {
    if (directionObject) {
        directionObject->transform().SetLocalScale(
            rotationDirection == RotationDirection::Left ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
    } else {
        log().Warning("RotationPlatform on \"" + gameObject()->Path() +
                      "\": no directionObject; the turn direction is not shown");
    }
    if (auto* o = runtime().FindWithTag("PlayerInputs")) playerInputs.Reset(o->GetComponent<PlayerInputs>());
}

void RotationPlatform::Update() {
    if (jumpRotationActive) {
        if (!playerInputs) {
            if (!inputsMissingLogged)
                log().Error(
                    "RotationPlatform on \"" + gameObject()->Path() +
                    "\": turns on jump but no object tagged \"PlayerInputs\" was found; it stays still");
            inputsMissingLogged = true;
            return;
        }
        // A turn already running goes on to its end.
        if (!playerInputs->isJumpRotatation) return;
    }
    if (rotationActive) return;
    Rotate();
    rotationActive = true;
}

void RotationPlatform::Rotate() {
    // With angle 90, Right and Loop, the first turn is -90; the callback then flips reverse to -1,
    // so the next is 90 and ends where the first began.
    float a = rotationDirection == RotationDirection::Right ? -angle : angle;
    if (rotationType == RotationType::Loop) a *= static_cast<float>(reverse);
    engine::Handle<RotationPlatform> self(this);
    // Speed-based, so the third argument is a rate and not a duration: 90 degrees at speed 45 take
    // 2 seconds, after the delay.
    engine::Tween::RotateBy(*gameObject(), a, speed)
        .SetSpeedBased()
        .SetDelay(delay)
        .SetEase(ease)
        .OnComplete([self] {
            // The tween may finish after the platform is gone, so the callback holds a handle and
            // tests it first.
            if (!self) return;
            self->rotationActive = false;
            if (self->rotationType == RotationType::Loop) self->reverse = -self->reverse;
        });
}

bool RotationPlatform::IsFloorObject(const engine::GameObject& o) const {
    return std::find(allFloorObjects.begin(), allFloorObjects.end(), o.tag()) != allFloorObjects.end();
}

void RotationPlatform::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* o = other.gameObject();
    // An object that already has a parent keeps it, so a second overlapping platform does not take
    // the character from the first.
    if (IsFloorObject(*o) && !o->parent()) o->SetParent(gameObject(), true);
}

void RotationPlatform::OnTriggerExit2D(engine::Collider2D& other) {
    engine::GameObject* o = other.gameObject();
    // Only a child of this platform is released; one carried by something else stays attached
    // there.
    if (IsFloorObject(*o) && o->parent() == gameObject()) o->SetParent(nullptr, true);
}

}  // namespace fakeout
