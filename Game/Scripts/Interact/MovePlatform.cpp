/*
 * Runs a platform as a chain of single legs and lays out its track once at start. Update starts a
 * leg whenever none is running, and the leg's callback picks the next waypoint and clears
 * moveActive, which lets the following Update start another. Trigger events hand objects with a
 * rider tag to the shared rider functions and back.
 */
#include "Interact/MovePlatform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Global/Tags.h"
#include "Interact/Riders.h"
#include "Interact/WaypointTravel.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(MovePlatform);

namespace {

// The tags of the objects that ride the platform.
constexpr std::array<std::string_view, 2> kRiderTags{tags::kPlayer, tags::kBox};

// Unsigned angle in degrees between two vectors; 0 when either is (nearly) zero.
float UnsignedAngle(engine::Vec2 a, engine::Vec2 b) {
    const float denominator = std::sqrt(a.SqrLength() * b.SqrLength());
    // A zero vector has no direction; returning here also avoids dividing by zero.
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then give
    // NaN.
    const float cosine = std::clamp(engine::Vec2::Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

}  // namespace

void MovePlatform::Fields(engine::FieldVisitor& f) {
    f("bgActive", bgActive);
    f("rotationType", rotationType);
    f("ease", ease);
    f("dotDelayTime", dotDelayTime);
    f("speed", speed);
    f("moveTargetDots", moveTargetDots);
    f("endPoint", endPoint);
    f("bar", bar);
}

void MovePlatform::Start() {
    // The scene may keep the waypoints under the platform for editing; they must not travel with it.
    if (moveTargetDots) moveTargetDots->SetParent(nullptr, true);
    if (endPoint && bar) BGCreate();
}

void MovePlatform::Update() {
    if (moveActive) return;
    // When Move returns false the flag stays clear, so the start is tried again next frame.
    if (Move()) moveActive = true;
}

bool MovePlatform::Move() {
    // The callback runs later, when the platform may be gone; the handle tells, where a bare this
    // would dangle.
    engine::Handle<MovePlatform> self(this);
    return StartWaypointLeg(*this, {moveTargetDots.Get(), speed, dotDelayTime, ease}, activeDot, "platform",
                            [self] {
                                if (self) self->Arrive();
                            });
}

void MovePlatform::Arrive() {
    // The next waypoint is settled before the flag is cleared, because a clear flag is what lets
    // Update start a leg towards activeDot.
    NextWaypoint(*this, moveTargetDots.Get(), activeDot, reverse, rotationType);
    moveActive = false;
}

void MovePlatform::BGCreate() {
    if (!bgActive || !endPoint || !bar || !moveTargetDots) return;
    // In this mode no track is drawn at all, neither dots nor bars.
    if (rotationType == WaypointMode::Teleportation) return;
    engine::GameObject* holder = moveTargetDots.Get();
    const size_t count = holder->childCount();
    for (size_t i = 0; i < count; ++i) {
        const engine::Vec3 p = holder->GetChild(i)->transform().position();
        engine::GameObject* dot = runtime().Instantiate(*endPoint, {p.x, p.y, p.z + kDotDepth}, 0);
        // Templates kept in the scene are switched off so that only their copies show.
        if (!dot->activeSelf()) dot->SetActive(true);
        // Bars join neighbours, so four waypoints give three bars here; Loop adds the closing
        // fourth below.
        if (i + 1 < count) CreateBar(p, holder->GetChild(i + 1)->transform().position());
    }
    if (rotationType == WaypointMode::Loop && count > 0)
        CreateBar(holder->GetChild(count - 1)->transform().position(),
                  holder->GetChild(0)->transform().position());
}

void MovePlatform::CreateBar(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 mid = (a + b) * 0.5f;
    const float angle = UnsignedAngle({a.x - b.x, a.y - b.y}, transform().right());
    // The angle has no sign, so the heights supply it. From (0,0) to (1,1), a - b is (-1,-1), 135
    // degrees from an unrotated right axis; a is lower, so the bar turns by -135, which lies along
    // the same line as 45.
    const float rotation = a.y < b.y ? -angle : angle;
    engine::GameObject* copy = runtime().Instantiate(*bar, {mid.x, mid.y, mid.z + kBarDepth}, rotation);
    if (!copy->activeSelf()) copy->SetActive(true);
    if (auto* sprite = copy->GetComponent<engine::SpriteRenderer>())
        sprite->size = {engine::Vec3::Distance(a, b), 1};
}

void MovePlatform::OnTriggerEnter2D(engine::Collider2D& other) {
    TakeRider(*gameObject(), *other.gameObject(), kRiderTags);
}

void MovePlatform::OnTriggerExit2D(engine::Collider2D& other) {
    ReleaseRider(*gameObject(), *other.gameObject(), kRiderTags);
}

}  // namespace fakeout
