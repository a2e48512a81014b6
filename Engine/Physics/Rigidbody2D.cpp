/*
 * Gives a game object its Box2D body and sends each call to one of two places. While a body is
 * linked, velocity, position and rotation are read from it; otherwise velocities wait in Impl and
 * position and rotation come from the transform. Enabling registers the component with the physics
 * module, while disabling, destroying or destructing unregisters it. Field setters store the value
 * first, then have the module's state reapply the fields if there is a body.
 */
#include "Engine/Physics/Rigidbody2D.h"

#include "Engine/Physics/PhysicsInternal.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

namespace {
// Null means not in the world: there is no Impl, or its state is null and the link is not
// consulted. A non-null result also proves that impl_ and impl_->state are set, which callers rely
// on without checking again.
b2Body* BodyOf(const Rigidbody2D& rb) {
    auto* ri = rb.impl();
    return ri && ri->state ? ri->link.body : nullptr;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Checks only while reading. The field name goes onto the path before Fail, so the error can point
// at the field.
void Require(FieldVisitor& f, bool ok, const char* field, const std::string& reason) {
    if (!f.reading() || ok) return;
    f.context().fieldPath.push_back(field);
    f.context().Fail(reason);
}
}  // namespace

void Rigidbody2D::Fields(FieldVisitor& f) {
    f("bodyType", bodyType);
    f("mass", mass);
    f("gravityScale", gravityScale);
    f("linearDrag", linearDrag);
    f("angularDrag", angularDrag);
    f("freezeRotation", freezeRotation);
    f("interpolate", interpolate);
    // Each condition states what must hold, so a NaN fails it too.
    Require(f, mass > 0, "mass", "must be greater than 0");
    Require(f, linearDrag >= 0, "linearDrag", "must not be negative");
    Require(f, angularDrag >= 0, "angularDrag", "must not be negative");
}

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(*this)) return FromB2(b->GetLinearVelocity());
    return impl_ ? FromB2(impl_->velocity) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) return;
    if (b2Body* b = BodyOf(*this)) {
        b->SetLinearVelocity(ToB2(v));  // ignored by a static body, which never moves
        return;
    }
    // Impl is created by the first write that needs it, so velocity() can return the value before
    // a body exists.
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->velocity = ToB2(v);
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = BodyOf(*this)) return b->GetAngularVelocity() * kRad2Deg;
    return impl_ ? impl_->angularVelocity * kRad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    // Box2D would still turn a body with fixed rotation that is given a spin.
    float w = freezeRotation ? 0.0f : degreesPerSecond * kDeg2Rad;
    if (b2Body* b = BodyOf(*this)) {
        b->SetAngularVelocity(w);
        return;
    }
    if (!impl_) impl_ = std::make_unique<Impl>();
    // Kept in radians like Box2D's own value: 180 degrees per second is stored as about 3.14, and
    // angularVelocity() converts it back.
    impl_->angularVelocity = w;
}

void Rigidbody2D::SetBodyType(BodyType t) {
    bodyType = t;
    if (BodyOf(*this)) impl_->state->ApplyBodyFields(*this, false);
}

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale = g;
    if (BodyOf(*this)) impl_->state->ApplyBodyFields(*this, false);
}

void Rigidbody2D::SetMass(float m) {
    mass = m;
    if (BodyOf(*this)) impl_->state->ApplyBodyFields(*this, false);
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation = f;
    if (BodyOf(*this)) impl_->state->ApplyBodyFields(*this, false);
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag = d;
    if (BodyOf(*this)) impl_->state->ApplyBodyFields(*this, false);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag = d;
    if (BodyOf(*this)) impl_->state->ApplyBodyFields(*this, false);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!Finite(force)) return;
    if (b2Body* b = BodyOf(*this)) {
        // Box2D ignores both on kinematic and static bodies, as it should.
        if (mode == ForceMode2D::Impulse)
            b->ApplyLinearImpulseToCenter(ToB2(force), true);
        else
            b->ApplyForceToCenter(ToB2(force), true);
        return;
    }
    // Without a body an impulse becomes a velocity change: (6, 0) on mass 2 adds (3, 0). A Force
    // is dropped here, and the mass test guards the division.
    if (mode == ForceMode2D::Impulse && bodyType == BodyType::Dynamic && mass > 0) {
        if (!impl_) impl_ = std::make_unique<Impl>();
        impl_->velocity += ToB2(force / mass);
    }
}

void Rigidbody2D::MovePosition(Vec2 p) {
    if (!Finite(p)) return;
    if (!BodyOf(*this)) {
        transform().SetPosition(p);
        return;
    }
    // Only records the request, so position() still reads the old place on return, and a later
    // call replaces a target still pending.
    impl_->moving = true;
    impl_->moveTarget = ToB2(p);
    impl_->state->movesAsked = true;
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(*this)) return FromB2(b->GetPosition());
    return gameObject() ? transform().position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = BodyOf(*this)) return b->GetAngle() * kRad2Deg;
    return gameObject() ? transform().rotationZ() : 0.0f;
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!Finite(p)) return;
    // The transform leads; the body follows it at once so that position() reads the new value.
    transform().SetPosition(p);
    if (BodyOf(*this)) impl_->state->module.SyncTransforms();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    transform().SetRotationZ(degrees);
    // Must follow the transform write, or rotation() would still return the body's old angle.
    if (BodyOf(*this)) impl_->state->module.SyncTransforms();
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = BodyOf(*this);
    // Having no body counts as not awake.
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = BodyOf(*this)) b->SetAwake(true);
}

void Rigidbody2D::Awake() {}

void Rigidbody2D::OnEnable() {
    if (auto* m = runtime().GetModule<PhysicsModule>()) m->s_->RegisterBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (impl_ && impl_->state) impl_->state->UnregisterBody(*this, impl_->state->Unloading(*gameObject()));
}

void Rigidbody2D::OnDestroy() {
    // Looked up through the runtime because BodyDestroyed must run even when this component has no
    // state of its own.
    auto* m = runtime().GetModule<PhysicsModule>();
    if (!m) return;
    if (impl_ && impl_->state) impl_->state->UnregisterBody(*this, true);
    // Colliders that waited for this body (it was disabled) fall to the next one up.
    m->s_->BodyDestroyed(*this);
}

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    // impl_ is still alive here, since members are destroyed after the destructor's body.
    if (impl_ && impl_->state) impl_->state->UnregisterBody(*this, true);
}

}  // namespace engine
