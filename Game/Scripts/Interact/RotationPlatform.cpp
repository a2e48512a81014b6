/*
 * Turns a platform in separate tweened steps and carries the character along while it stands in
 * the trigger area. Update starts a step when none is running and, if jumpRotationActive is set,
 * jump is held; rotationActive blocks further steps until the tween's completion callback clears
 * it. In Loop mode that callback also flips the sign that the next step uses.
 */
#include "Interact/RotationPlatform.h"

#include <array>
#include <string_view>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Global/Tags.h"
#include "Interact/Riders.h"
#include "Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(RotationPlatform);

namespace {

// The tags of the objects that turn with the platform.
constexpr std::array<std::string_view, 1> kRiderTags{tags::kPlayer};

}  // namespace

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
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
}

void RotationPlatform::Update() {
    if (jumpRotationActive) {
        if (!playerInputs) {
            log().ErrorOnce(this, "RotationPlatform on \"" + gameObject()->Path() +
                                      "\": turns on jump but no object tagged \"PlayerInputs\" was found; it "
                                      "stays still");
            return;
        }
        // A turn already running goes on to its end.
        if (!playerInputs->isJumpRotatation) return;
    }
    if (rotationActive) return;
    Rotate();
    // Covers the delay as well as the turn itself, as only the completion callback clears it;
    // releasing jump during the delay does not cancel the step.
    rotationActive = true;
}

void RotationPlatform::Rotate() {
    float a = rotationDirection == RotationDirection::Right ? -angle : angle;
    // With Right and an angle of 90, a is -90 on every turn in Adding mode; in Loop mode it is
    // -90, then 90, then -90 again.
    if (rotationType == RotationType::Loop) a *= static_cast<float>(reverse);
    // The callback may run after the component is gone, so it holds a handle it can test rather
    // than a bare this.
    engine::Handle<RotationPlatform> self(this);
    engine::Tween::RotateBy(*gameObject(), a, speed)
        .SetSpeedBased()
        .SetDelay(delay)
        .SetEase(ease)
        .OnComplete([self] {
            if (!self) return;
            self->rotationActive = false;
            if (self->rotationType == RotationType::Loop) self->reverse = -self->reverse;
        });
}

void RotationPlatform::OnTriggerEnter2D(engine::Collider2D& other) {
    TakeRider(*gameObject(), *other.gameObject(), kRiderTags);
}

void RotationPlatform::OnTriggerExit2D(engine::Collider2D& other) {
    ReleaseRider(*gameObject(), *other.gameObject(), kRiderTags);
}

}  // namespace fakeout
