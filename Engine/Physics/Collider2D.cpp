/*
 * Holds the component side of colliders: loading and checking their fields, changing them at run
 * time, and describing each shape for the physics module. Enabling registers a collider with
 * PhysicsModule::State, and the touch queries answer false until then. Setters store a value and
 * call ShapeChanged, which rebuilds the fixtures if the collider is attached to a body. Each
 * shape's Geometry override supplies the plain description those fixtures are built from.
 */
#include "Engine/Physics/Collider2D.h"

#include <algorithm>

#include "Engine/Physics/PhysicsInternal.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);
ENGINE_REGISTER_COMPONENT(CircleCollider2D);
ENGINE_REGISTER_COMPONENT(CapsuleCollider2D);
ENGINE_REGISTER_COMPONENT(PolygonCollider2D);
ENGINE_REGISTER_COMPONENT(EdgeCollider2D);

namespace {
// Scene data that can make no shape is refused at load, naming the field.
void Require(FieldVisitor& f, bool ok, const char* field, const std::string& reason) {
    // Checks apply to reading alone, so writing fields out never fails here.
    if (!f.reading() || ok) return;
    // The name goes onto the path before Fail is called, so the report can point at the field.
    f.context().fieldPath.push_back(field);
    f.context().Fail(reason);
}
}  // namespace

// Values are visited before they are checked, so the checks see what was just read. Loading
// refuses a negative value, where the setters below correct it.
void Collider2D::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger);
    f("offset", offset);
    f("friction", friction);
    f("bounciness", bounciness);
    Require(f, friction >= 0, "friction", "must not be negative");
    Require(f, bounciness >= 0, "bounciness", "must not be negative");
}

// A registered collider answers from its link, where nullptr means a private static body; while it
// waits for its body to enter the world it has no link and uses the stored handle. An unregistered
// one searches its object's ancestry instead.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (impl_ && impl_->state) return impl_->link ? impl_->link->rigidbody : impl_->rigidbody.Get();
    return gameObject() ? PhysicsModule::State::NearestBody(*gameObject()) : nullptr;
}

void Collider2D::SetTrigger(bool t) {
    isTrigger = t;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 o) {
    offset = o;
    ShapeChanged();
}

void Collider2D::SetFriction(float f) {
    // The argument order matters: std::max returns its first argument when the comparison is
    // false, so NaN becomes 0 just as -0.5 does.
    friction = std::max(0.0f, f);
    ShapeChanged();
}

void Collider2D::SetBounciness(float b) {
    bounciness = std::max(0.0f, b);
    ShapeChanged();
}

// Reads the contacts of the last step without syncing, so a move made since then does not show
// yet.
bool Collider2D::IsTouching(const Collider2D& other) const {
    return impl_ && impl_->state && impl_->state->IsTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    return impl_ && impl_->state && impl_->state->IsTouchingLayers(*this, layerMask);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!impl_ || !impl_->state) return false;
    // Unlike the touch queries, this tests the shape's present place, so pending transform writes
    // must reach the bodies first.
    impl_->state->SyncAll();
    return impl_->state->TestPoint(*this, worldPoint);
}

void Collider2D::OnEnable() {
    // With no physics module in the runtime the collider simply stays unregistered.
    if (auto* m = runtime().GetModule<PhysicsModule>()) m->s_->RegisterCollider(*this);
}

// Exits are reported unless the object is going away with its whole scene.
void Collider2D::OnDisable() {
    if (impl_ && impl_->state)
        impl_->state->UnregisterCollider(*this, impl_->state->Unloading(*gameObject()));
}

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    // Covers a collider destroyed while still registered. It is silent, as the derived shape is
    // already gone by now and no callback should be handed this object.
    if (impl_ && impl_->state) impl_->state->UnregisterCollider(*this, true);
}

// With no link there are no fixtures to replace; the fields keep the new value for a later
// attachment.
void Collider2D::ShapeChanged() {
    if (impl_ && impl_->state && impl_->link) impl_->state->Rebuild(*this);
}

// --- shapes -------------------------------------------------------------------------------

void BoxCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size);
    f("edgeRadius", edgeRadius);
    Require(f, size.x >= 0 && size.y >= 0, "size", "must not be negative");
    Require(f, edgeRadius >= 0, "edgeRadius", "must not be negative");
}

void BoxCollider2D::SetSize(Vec2 s) {
    // A negative side is mirrored, not clamped: (-2, 1) becomes (2, 1).
    size = {std::fabs(s.x), std::fabs(s.y)};
    ShapeChanged();
}

// Sets every member, here and in the other shapes, because `out` may be reused: a leftover point
// or radius would make the geometry compare as changed.
void BoxCollider2D::Geometry(ColliderGeometry& out) const {
    out.kind = ColliderGeometry::Kind::Box;
    out.offset = offset;
    out.size = size;
    out.radius = edgeRadius;
    out.points.clear();
    out.loop = false;
}

void CircleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("radius", radius);
    Require(f, radius >= 0, "radius", "must not be negative");
}

void CircleCollider2D::SetRadius(float r) {
    // Pairs are kept per collider, so the rebuilt fixture carries on the old contacts.
    radius = std::fabs(r);
    ShapeChanged();
}

void CircleCollider2D::Geometry(ColliderGeometry& out) const {
    out.kind = ColliderGeometry::Kind::Circle;
    out.offset = offset;
    out.size = {};
    out.radius = radius;
    out.points.clear();
    out.loop = false;
}

void CapsuleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size);
    Require(f, size.x >= 0 && size.y >= 0, "size", "must not be negative");
}

void CapsuleCollider2D::SetSize(Vec2 s) {
    size = {std::fabs(s.x), std::fabs(s.y)};
    ShapeChanged();
}

void CapsuleCollider2D::Geometry(ColliderGeometry& out) const {
    out.kind = ColliderGeometry::Kind::Capsule;
    out.offset = offset;
    out.size = size;
    // A capsule is described by its size alone.
    out.radius = 0;
    out.points.clear();
    out.loop = false;
}

void PolygonCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points);
    // An empty list passes, so a polygon can be loaded first and given its points later; 2 or 9
    // points are refused.
    Require(f, points.empty() || (points.size() >= 3 && points.size() <= 8), "points",
            "a polygon needs 3 to 8 points");
}

// The count is not checked here, so callers must keep to the limits that Fields applies.
void PolygonCollider2D::SetPoints(std::vector<Vec2> p) {
    points = std::move(p);
    ShapeChanged();
}

void PolygonCollider2D::Geometry(ColliderGeometry& out) const {
    out.kind = ColliderGeometry::Kind::Polygon;
    out.offset = offset;
    out.size = {};
    out.radius = 0;
    out.points = points;
    out.loop = false;
}

void EdgeCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points);
    f("loop", loop);
    // Two points make one segment, the shortest chain; unlike a polygon there is no upper limit.
    Require(f, points.empty() || points.size() >= 2, "points", "an edge needs at least 2 points");
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> p) {
    points = std::move(p);
    ShapeChanged();
}

void EdgeCollider2D::Geometry(ColliderGeometry& out) const {
    out.kind = ColliderGeometry::Kind::Chain;
    out.offset = offset;
    out.size = {};
    out.radius = 0;
    // The points are copied, so `out` stays valid if SetPoints replaces the list later.
    out.points = points;
    out.loop = loop;
}

}  // namespace engine
