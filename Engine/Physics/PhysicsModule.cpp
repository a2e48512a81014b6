#include "Engine/Physics/PhysicsModule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#include "Engine/Physics/PhysicsInternal.h"

namespace engine {

namespace {

// Shapes never get thinner than this (half extent or radius, metres): Box2D refuses empty ones.
constexpr float kMinHalfExtent = 0.001f;
// Shapes smaller than this (square metres, more the farther they sit from the body's origin)
// carry no mass: Box2D's inertia arithmetic loses precision on them and would assert.
constexpr float kMinMassArea = 1e-4f;
// Rays are clipped here, so that "infinitely long" stays finite inside Box2D.
constexpr float kMaxRayLength = 1e5f;
// No shape reaches farther than this (metres) from the world's origin, nor from its body's:
// far beyond any level, and small enough that Box2D's area and inertia stay finite floats
// (its mass computation asserts otherwise and ends the game).
constexpr float kMaxReach = 1e5f;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}
// A point, with a margin around it, that Box2D can take.
bool WithinReach(b2Vec2 p, float margin = 0) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(margin) &&
           std::fabs(p.x) + margin <= kMaxReach && std::fabs(p.y) + margin <= kMaxReach;
}

b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum, for instance one cast from an integer; such a body
    // counts as dynamic.
    return b2_dynamicBody;
}

// Gives the pose in Box2D's terms, with the angle in radians (90 degrees becomes about 1.571).
// Scale is left out because a body has none; BuildFixtures works it into the shapes.
void WorldPose(const GameObject& o, Vec2& position, float& angle) {
    position = o.transform().position().xy();
    angle = o.transform().rotationZ() * kDeg2Rad;
}

// World to body space for a body at p turned by an angle of that cos and sin.
Affine2 RigidInverse(Vec2 p, float cs, float sn) {
    Affine2 m{cs, -sn, sn, cs, 0, 0};
    m.tx = -(m.a * p.x + m.c * p.y);
    m.ty = -(m.b * p.x + m.d * p.y);
    return m;
}
Affine2 RigidInverse(Vec2 p, float angle) {
    return RigidInverse(p, std::cos(angle), std::sin(angle));
}

bool Close(float u, float v) {
    return std::fabs(u - v) <= 1e-5f * (1 + std::fabs(u) + std::fabs(v));
}
bool Near(const Affine2& x, const Affine2& y) {
    return Close(x.a, y.a) && Close(x.b, y.b) && Close(x.c, y.c) && Close(x.d, y.d) && Close(x.tx, y.tx) &&
           Close(x.ty, y.ty);
}

bool IsKinematic(const BodyLink* link) {
    return link->body->GetType() == b2_kinematicBody;
}

// A fixture's shape children (broad-phase entries): one but for a chain, which the shape's own
// virtual count would say too.
int32 ChildCount(const b2Fixture& f) {
    return f.GetType() == b2Shape::e_chain ? f.GetShape()->GetChildCount() : 1;
}

// The bits of what a collider's map to body space is worked out from, but for the translations
// (Collider2D::Impl::poseKey).
PoseKey KeyOf(const Affine2& world, uint32_t turnBits) {
    PoseKey k;
    k.valid = true;
    k.turn = turnBits;
    k.a = std::bit_cast<uint32_t>(world.a);
    k.b = std::bit_cast<uint32_t>(world.b);
    k.c = std::bit_cast<uint32_t>(world.c);
    k.d = std::bit_cast<uint32_t>(world.d);
    return k;
}

// withTurn: also the angle and its doubled cos and sin, which only boxes and capsules read.
Decomposed Decompose(const Affine2& m, bool withTurn) {
    Decomposed d;
    // hypot(x, +-0) is |x| exactly (C's Annex F); an unturned map, the usual one, skips the call.
    float sx = m.b == 0 ? std::fabs(m.a) : std::hypot(m.a, m.b);
    if (sx < 1e-12f) {
        d.scale = {0, std::hypot(m.c, m.d)};
        return d;
    }
    d.scale = {sx, std::fabs((m.a * m.d - m.b * m.c) / sx)};
    if (withTurn) {
        d.angle = std::atan2(m.b, m.a);
        d.cos2 = std::cos(2 * d.angle);
        d.sin2 = std::sin(2 * d.angle);
    }
    return d;
}

// True when fixtures built through either map would be the same Box2D shapes: boxes and
// capsules ignore mirroring, and a circle ignores rotation and the smaller scale.
// dx and dy: the two maps taken apart.
bool SameBuiltShape(const ColliderGeometry& g, const Affine2& x, const Decomposed& dx, const Affine2& y,
                    const Decomposed& dy) {
    auto close = [](float u, float v) {
        return std::fabs(u - v) <= 1e-5f * (1 + std::fabs(u) + std::fabs(v));
    };
    const Vec2 cx = x.Apply(g.offset), cy = y.Apply(g.offset);
    if (!close(cx.x, cy.x) || !close(cx.y, cy.y)) return false;
    switch (g.kind) {
        case ColliderGeometry::Kind::Circle:
            return close(std::max(dx.scale.x, dx.scale.y), std::max(dy.scale.x, dy.scale.y));
        case ColliderGeometry::Kind::Box:
        case ColliderGeometry::Kind::Capsule:
            // Half a turn apart is the same shape (a mirrored box decomposes that way).
            return close(dx.scale.x, dy.scale.x) && close(dx.scale.y, dy.scale.y) &&
                   close(dx.cos2, dy.cos2) && close(dx.sin2, dy.sin2);
        case ColliderGeometry::Kind::Polygon:
        case ColliderGeometry::Kind::Chain:
            return false;
    }
    return false;
}

b2Vec2 Rotate(float angle, b2Vec2 v) {
    float cs = std::cos(angle), sn = std::sin(angle);
    return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

// The convex hull (counter-clockwise, no collinear points) of the points after welding those
// closer than Box2D does; empty when Box2D would refuse the polygon.
std::vector<b2Vec2> ConvexHull(const std::vector<b2Vec2>& in) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> pts;
    for (const b2Vec2& p : in) {
        bool unique = true;
        for (const b2Vec2& q : pts)
            if (b2DistanceSquared(p, q) < weld * weld) unique = false;
        if (unique) pts.push_back(p);
    }
    if (pts.size() < 3) return {};
    // Sorted by x, then y, so that one sweep forwards builds the lower side of the hull and one
    // sweep backwards the upper side.
    std::sort(pts.begin(), pts.end(),
              [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    // A point is pushed at most once per sweep, so twice the count is room enough.
    std::vector<b2Vec2> hull(2 * pts.size());
    size_t k = 0;
    // Lower side. A point is dropped again when the next one does not turn left from it, which
    // also removes points on a straight edge: of (0, 0), (1, 0), (2, 0) the middle one goes.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper side, starting at the last but one point because the last already ends the lower side.
    // The bound k + 1 keeps this sweep from popping points of the lower side.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The backward sweep ends on the starting point, which is already in front, so the last entry
    // is a duplicate.
    hull.resize(k - 1);
    if (hull.size() < 3) return {};
    float area = 0;
    // The sum of cross products is twice the area, and positive because the hull runs
    // counter-clockwise. Slivers below 1e-6 square metres count as empty.
    for (size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    if (area * 0.5f < 1e-6f) return {};
    return hull;
}

// Stands in when a runtime has no physics module: queries find nothing, setting gravity is
// ignored, and gravity reads as the value a new world starts with.
class InertPhysics final : public PhysicsQueries {
public:
    RaycastHit2D Raycast(Vec2, Vec2, float, int) override { return {}; }
    Collider2D* OverlapPoint(Vec2, int) override { return nullptr; }
    Vec2 gravity() const override { return {0, -9.81f}; }
    void SetGravity(Vec2) override {}
};

// The object's ancestors, folded into one number: the collider's body can only change when
// they do (bodies added or removed re-resolve their colliders themselves).
uint64_t ChainKey(const GameObject& object) {
    uint64_t key = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        key = key * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(o);
    return key;
}

// An attached collider answers with the body it is really on, which is null for a private static
// body. One that is not attached answers with the body it waits for, if that still exists.
Rigidbody2D* RbOf(const Collider2D& c) {
    const auto* ci = c.impl();
    if (!ci) return nullptr;
    return ci->link ? ci->link->rigidbody : ci->rigidbody.Get();
}

// The velocity of the body's centre of mass; spin is not included. A collider without a body
// counts as standing still.
Vec2 VelocityOf(const Collider2D& c) {
    const auto* ci = c.impl();
    return ci && ci->link ? FromB2(ci->link->body->GetLinearVelocity()) : Vec2{};
}

}  // namespace

// Reads back the pointer that BuildFixtures stores in the fixture. A fixture put into the world by
// other code carries no such pointer, which is why callers check for null.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// The lower id goes into the upper half, so the order of the arguments does not matter: 7 and 3
// give the same key as 3 and 7. Sorting by key therefore sorts by the lower id first, and either
// id can be read back from its half.
uint64_t PairKey(uint32_t x, uint32_t y) {
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// A layer outside 0 to 31 matches no mask. The mask is shifted as unsigned so that bit 31 behaves
// like the others; a mask of 5 lets layers 0 and 2 through.
bool InLayerMask(const GameObject& o, int mask) {
    int l = o.layer();
    return l >= 0 && l < 32 && ((static_cast<uint32_t>(mask) >> l) & 1u);
}

// --- module -------------------------------------------------------------------------------

PhysicsModule::PhysicsModule(Runtime& runtime)
    : runtime_(runtime), s_(std::make_unique<State>(*this, runtime)) {}
PhysicsModule::~PhysicsModule() = default;

b2World& PhysicsModule::world() {
    return s_->world;
}
void PhysicsModule::SyncTransforms() {
    s_->SyncAll();
}
Vec2 PhysicsModule::gravity() const {
    return FromB2(s_->world.GetGravity());
}

void PhysicsModule::SetGravity(Vec2 g) {
    // A bad vector is ignored and the old gravity stays in force.
    if (!Finite(g)) return;
    s_->world.SetGravity(ToB2(g));
    // Box2D does not simulate sleeping bodies, so without waking them a resting body would ignore
    // the new gravity until something else disturbed it.
    for (b2Body* b = s_->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsModule::OnSceneActivated(const std::string&) {
    // A scene load may free components (the old scene, pending destructions) in one call.
    ++s_->freedEpoch;
}

// The order matters. Transforms are synced before the moves are prepared, so that the distance to
// a target is measured from the current position, and moves are finished before the write-back, so
// that the transform gets the final pose. Contacts are collected after resting velocities are
// snapped, so stays and exits report the cleaned speeds.
void PhysicsModule::FixedStep(float dt) {
    State& s = *s_;
    s.SyncAll();
    s.PrepareMoves(dt);
    // An entry left from an earlier step would be taken for the approach speed of a pair that
    // touches anew.
    s.beginVelocity.clear();
    s.world.Step(dt, kVelocityIterations, kPositionIterations);
    s.FinishMoves();
    s.WriteBack();
    s.SnapRestingVelocities();
    s.CollectContacts();
    // Handlers run last, when bodies, transforms and pairs agree with each other; they may move,
    // disable or destroy things.
    s.Dispatch();
}

void PhysicsModule::OnObjectDestroyed(GameObject& object) {
    // Raised before anything else, so that events already queued check their pointers again before
    // they are delivered.
    ++s_->freedEpoch;
    // Normally everything left at OnDisable; this catches whatever did not.
    for (auto& comp : object.components()) {
        if (auto* c = dynamic_cast<Collider2D*>(comp.get())) s_->UnregisterCollider(*c, true);
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get())) s_->UnregisterBody(*rb, true);
    }
}

namespace {
// Of the colliders under the point, the one first registered last wins. The search goes on after a
// hit, since stopping early would let the order of Box2D's tree decide.
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    int mask = kAllLayers;
    Collider2D* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        // The tree compares boxes only, so the exact shape test has to follow. Chains enclose no
        // area for Box2D and fail that test.
        if (!c || !InLayerMask(*c->gameObject(), mask) || !f->TestPoint(point)) return true;
        if (!best || c->impl()->serial > best->impl()->serial) best = c;
        return true;
    }
};

Collider2D* QueryPoint(b2World& world, Vec2 p, int mask) {
    PointQuery q;
    q.point = ToB2(p);
    q.mask = mask;
    b2AABB box;
    // A tiny box around the point gathers the candidates; its size does not affect the result,
    // because the point itself is tested afterwards.
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&q, box);
    return q.best;
}

// Finds the nearest hit. Box2D reports fixtures in no particular order, so each report is compared
// with the best one so far.
struct RayQuery : b2RayCastCallback {
    int mask = kAllLayers;
    Collider2D* best = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !InLayerMask(*c->gameObject(), mask)) return -1;  // look through it
        if (!best || fr < fraction) {
            best = c;
            point = p;
            normal = n;
            fraction = fr;
        }
        // Shortens the ray to this hit, so that fixtures lying farther away are no longer
        // reported.
        return fr;
    }
};
}  // namespace

RaycastHit2D PhysicsModule::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    // An infinite distance is welcome and is clipped below. NaN is not: it would pass through the
    // minimum and the length test, as comparisons with it are false.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hit;
    // Queries may come between steps, so transforms the game has written since the last one are
    // brought into the world first.
    s_->SyncAll();
    float length = direction.Length();
    Vec2 unit = length > 1e-6f ? direction / length : Vec2{};
    // Box2D's ray test does not report a polygon or circle that contains the ray's start, so this
    // case is answered separately. It also works with a zero direction, in which case the normal
    // is zero too.
    if (Collider2D* inside = QueryPoint(s_->world, origin, layerMask)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -unit;
        return hit;
    }
    float reach = std::min(distance, kMaxRayLength);
    // Box2D asserts on a ray of no length. Negative distances end here as well.
    if (length <= 1e-6f || reach <= 1e-6f) return hit;
    RayQuery q;
    q.mask = layerMask;
    s_->world.RayCast(&q, ToB2(origin), ToB2(origin + unit * reach));
    if (q.best) {
        hit.collider = q.best;
        hit.point = FromB2(q.point);
        hit.normal = FromB2(q.normal);
        // The fraction refers to the clipped ray, not to the distance asked for: with an infinite
        // distance, a fraction of 0.0002 means 20 metres.
        hit.distance = q.fraction * reach;
    }
    return hit;
}

Collider2D* PhysicsModule::OverlapPoint(Vec2 point, int layerMask) {
    if (!Finite(point)) return nullptr;
    s_->SyncAll();
    return QueryPoint(s_->world, point, layerMask);
}

PhysicsQueries& Physics2D(Runtime& runtime) {
    if (auto* m = runtime.GetModule<PhysicsModule>()) return *m;
    runtime.log().Error("Physics2D: this runtime has no physics module; queries find nothing");
    static InertPhysics inert;  // stateless: answers "nothing there"
    return inert;
}

// Layer 3 gives 8. An unknown layer gives 0, a mask that matches nothing.
int LayerMask(Runtime& runtime, const std::string& layerName) {
    int layer = runtime.LayerFromName(layerName);
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

// Calling this twice is fine: the runtime keeps the module it already has.
void InstallPhysics(Runtime& runtime) {
    if (!runtime.GetModule<PhysicsModule>()) runtime.AddModule<PhysicsModule>(runtime);
}

// --- state: registration ------------------------------------------------------------------

PhysicsModule::State::State(PhysicsModule& m, Runtime& rt)
    : module(m), runtime(rt), world(b2Vec2(0, -9.81f)) {
    world.SetContactListener(this);
    // Room for the contacts of a busy level, taken once so that play does not grow it.
    constexpr uint64_t kWarmPairs = 64;
    sparePoints.reserve(kWarmPairs * 2);
    beginVelocity.reserve(kWarmPairs);
    overlapScratch.reserve(kWarmPairs);
    kinematic.reserve(kWarmPairs);
    wakeScratch.reserve(kWarmPairs);
    wakeCheckScratch.reserve(kWarmPairs);
    moved.reserve(kWarmPairs);
    touchedOrder.reserve(kWarmPairs * 2);
    queue.reserve(kWarmPairs * 2);
    eventPoints.reserve(kWarmPairs * 4);
    receivers.reserve(32);
    for (uint64_t k = 0; k < kWarmPairs; ++k) {
        pairs.try_emplace(k);  // no collider has id 0, so these keys never meet a real pair
        sparePoints.emplace_back().reserve(4);
    }
    for (uint64_t k = 0; k < kWarmPairs; ++k) pairs.erase(k);
}

PhysicsModule::State::~State() {
    // The world frees every body; components that outlive it must not reach for them. Links
    // first: a collider's own link goes with it.
    for (BodyLink* l : links) {
        l->object->transform().RemoveWatch(*l);
        l->state = nullptr;
        if (l->rigidbody && l->rigidbody->impl_) l->rigidbody->impl_->state = nullptr;
    }
    for (Collider2D* c : colliders) {
        auto& ci = *c->impl_;
        if (ci.link && ci.link != ci.own.get()) c->transform().RemoveWatch(ci);
        ci.state = nullptr;
        ci.link = nullptr;
        ci.fixtures.clear();
        ci.proxies.clear();
        ci.moved = false;
        ci.own.reset();
    }
    world.SetContactListener(nullptr);
}

bool PhysicsModule::State::Unloading(const GameObject& object) const {
    if (!runtime.ActiveScene()) return true;
    // An object is still in play if its topmost parent is among the roots of its scene, so the
    // climb comes first and the search after it.
    const GameObject* root = &object;
    while (root->parent()) root = root->parent();
    const Scene* scene = object.scene();
    if (!scene) return true;
    // A scene being unloaded (or the runtime shutting down) takes its roots out first.
    for (auto& r : scene->roots)
        if (r.get() == root) return false;
    return true;
}

// Starts at the object itself, so its own body wins over one further up. A body marked as
// destroyed is passed over, which hands its colliders to the next one up; a disabled body still
// counts, and its colliders wait for it.
Rigidbody2D* PhysicsModule::State::NearestBody(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->IsDestroyed()) return rb;
    return nullptr;
}

void PhysicsModule::State::RegisterBody(Rigidbody2D& rb) {
    if (!rb.impl_) rb.impl_ = std::make_unique<Rigidbody2D::Impl>();
    auto& ri = *rb.impl_;
    if (ri.state) return;
    GameObject& o = *rb.gameObject();
    BodyLink& link = ri.link;
    link.Clear();
    link.object = &o;
    link.rigidbody = &rb;
    Vec2 p;
    float a;
    WorldPose(o, p, a);
    if (!Finite(p) || !std::isfinite(a) || !WithinReach(ToB2(p))) {
        runtime.log().Error("Rigidbody2D on \"" + o.Path() +
                            "\": its transform is not a pose physics can take; placed at 0, 0");
        p = {};
        a = 0;
        link.badPoseLogged = true;
    }
    b2BodyDef def;
    def.type = ToB2Type(rb.bodyType);
    def.position = ToB2(p);
    def.angle = a;
    def.linearVelocity = ri.velocity;
    def.angularVelocity = rb.freezeRotation ? 0 : ri.angularVelocity;
    def.linearDamping = std::max(0.0f, rb.linearDrag);
    def.angularDamping = std::max(0.0f, rb.angularDrag);
    def.fixedRotation = rb.freezeRotation;
    def.gravityScale = rb.gravityScale;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&link);
    link.body = world.CreateBody(&def);
    ++staticGeneration;
    link.syncedPosition = def.position;
    link.syncedAngle = a;
    ri.state = this;
    ri.appliedType = rb.bodyType;
    ri.appliedMass = rb.mass;
    ri.appliedGravityScale = rb.gravityScale;
    ri.appliedLinearDrag = rb.linearDrag;
    ri.appliedAngularDrag = rb.angularDrag;
    ri.appliedFreezeRotation = rb.freezeRotation;
    ri.moving = false;
    AddLink(link);
    ApplyMass(link);
    // Colliders at or below that now belong to this body (they may have been static or waiting).
    for (Collider2D* c : o.GetComponentsInChildren<Collider2D>()) {
        auto* ci = c->impl_.get();
        if (!ci || !ci->state || ci->link == &link) continue;
        if (NearestBody(*c->gameObject()) != &rb) continue;
        Detach(*c);
        Attach(*c, link);
    }
}

void PhysicsModule::State::UnregisterBody(Rigidbody2D& rb, bool silent) {
    auto* ri = rb.impl_.get();
    if (!ri || ri->state != this) return;
    BodyLink& link = ri->link;
    // What the game reads while the body is away.
    ri->velocity = link.body->GetLinearVelocity();
    ri->angularVelocity = link.body->GetAngularVelocity();
    std::vector<Collider2D*> attached = link.colliders;
    for (Collider2D* c : attached) {
        RemovePairs(*c, silent);
        Detach(*c);
    }
    RemoveLink(&link);
    world.DestroyBody(link.body);
    ++staticGeneration;
    link.body = nullptr;
    link.colliders.clear();
    ri->state = nullptr;
    ri->moving = false;
    // Colliders that stay on: they wait for this body, or fall to the next one up (or static)
    // when this one is being destroyed.
    for (Collider2D* c : attached)
        if (c->impl_ && c->impl_->state && c->isActiveAndEnabled()) Resolve(*c);
    FlushExits();
}

void PhysicsModule::State::FlushExits() {
    // Inside a dispatch the running loop delivers them after the events of its step.
    if (!dispatching && queueHead < queue.size()) Dispatch();
}

// Finds colliders a vanished body has left without any body. Resolve then gives them to the next
// body up, lets them wait for it, or makes them static.
void PhysicsModule::State::BodyDestroyed(Rigidbody2D& rb) {
    std::vector<Collider2D*> waiting;
    for (Collider2D* c : colliders) {
        auto& ci = *c->impl_;
        // An empty handle counts as well: such a collider has no link and no body to wait for, so
        // nothing else would pick it up.
        if (!ci.link && (ci.rigidbody.Get() == &rb || !ci.rigidbody)) waiting.push_back(c);
    }
    for (Collider2D* c : waiting)
        if (c->impl_->state && c->isActiveAndEnabled()) Resolve(*c);
}

void PhysicsModule::State::RegisterCollider(Collider2D& c) {
    if (!c.impl_) c.impl_ = std::make_unique<Collider2D::Impl>();
    auto& ci = *c.impl_;
    if (ci.state) return;
    ci.state = this;
    // A fresh id per registration, so that pairs and events of an earlier one cannot be mistaken
    // for new ones. The serial is kept: a collider switched off and on again gets another id but
    // holds its place in the stacking order.
    ci.id = nextId++;
    if (!ci.serial) ci.serial = nextSerial++;
    colliders.push_back(&c);
    byId[ci.id] = &c;
    Resolve(c);
}

void PhysicsModule::State::UnregisterCollider(Collider2D& c, bool silent) {
    auto* ci = c.impl_.get();
    if (!ci || ci->state != this) return;
    // Structure first, callbacks last: a handler may come back here.
    RemovePairs(c, silent);
    Detach(c);
    auto it = std::find(colliders.begin(), colliders.end(), &c);
    // The last entry fills the gap, so the list does not keep its order.
    if (it != colliders.end()) {
        *it = colliders.back();
        colliders.pop_back();
    }
    byId.erase(ci->id);
    // From here on a handler that removes the same collider again returns at the first check.
    ci->state = nullptr;
    ci->rigidbody.Reset();
    FlushExits();
}

PhysicsModule::State::PairMap::iterator PhysicsModule::State::ErasePair(PairMap::iterator it) {
    std::vector<ContactPoint2D>& points = it->second.points;
    if (points.capacity()) {
        points.clear();
        sparePoints.push_back(std::move(points));
    }
    return pairs.erase(it);
}

void PhysicsModule::State::RemovePairs(Collider2D& c, bool silent) {
    uint32_t id = c.impl_->id;
    size_t first = queue.size();
    for (auto it = pairs.begin(); it != pairs.end();) {
        uint64_t key = it->first;
        if (static_cast<uint32_t>(key >> 32) != id && static_cast<uint32_t>(key) != id) {
            ++it;
            continue;
        }
        ContactPair& p = it->second;
        p.relativeVelocity = VelocityOf(*p.b) - VelocityOf(*p.a);
        // Queued rather than delivered: the caller finishes its structural work first.
        if (!silent) queue.push_back(MakeEvent(ContactEvent::Kind::Exit, key, p, p.trigger));
        it = ErasePair(it);
    }
    std::sort(queue.begin() + static_cast<std::ptrdiff_t>(first), queue.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
}

// --- state: attachment --------------------------------------------------------------------

void PhysicsModule::State::Resolve(Collider2D& c) {
    auto& ci = *c.impl_;
    Rigidbody2D* rb = NearestBody(*c.gameObject());
    ci.rigidbody.Reset(rb);
    if (rb) {
        if (rb->impl_ && rb->impl_->state == this) Attach(c, rb->impl_->link);
        return;  // otherwise it waits for that body to enter the world
    }
    if (ci.spareOwn) {
        ci.own = std::move(ci.spareOwn);
        ci.own->Clear();
    } else {
        ci.own = std::make_unique<BodyLink>();
    }
    BodyLink& own = *ci.own;
    own.object = c.gameObject();
    Vec2 p;
    float a;
    WorldPose(*own.object, p, a);
    if (!Finite(p) || !std::isfinite(a) || !WithinReach(ToB2(p))) {
        p = {};
        a = 0;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(p);
    def.angle = a;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&own);
    own.body = world.CreateBody(&def);
    ++staticGeneration;
    own.syncedPosition = def.position;
    own.syncedAngle = a;
    AddLink(own);
    Attach(c, own);
}

void PhysicsModule::State::Attach(Collider2D& c, BodyLink& link) {
    auto& ci = *c.impl_;
    ci.chainKey = ChainKey(*c.gameObject());
    ci.link = &link;
    if (link.rigidbody) ci.rigidbody.Reset(link.rigidbody);
    link.colliders.push_back(&c);
    // BuildFixtures reads the pose, so the next write tells us.
    if (&link != ci.own.get()) c.transform().AddWatch(ci);
    BuildFixtures(c);
    WakeAround(c);
}

void PhysicsModule::State::Detach(Collider2D& c) {
    auto& ci = *c.impl_;
    if (!ci.link) return;
    BodyLink* link = ci.link;
    DestroyFixtures(c);
    std::erase(link->colliders, &c);
    const bool own = ci.own && link == ci.own.get();
    if (!own) c.transform().RemoveWatch(ci);
    ci.moved = false;
    ci.link = nullptr;
    if (own) {
        RemoveLink(link);
        world.DestroyBody(link->body);
        ++staticGeneration;
        link->body = nullptr;
        ci.spareOwn = std::move(ci.own);
    }
}

void PhysicsModule::State::AddLink(BodyLink& link) {
    // The caller has just read the pose, so the transform's next write tells the link.
    link.state = this;
    link.order = nextLinkOrder++;
    links.push_back(&link);
    if (link.rigidbody) {
        bodies.push_back(&link);
        ++bodiesGeneration;
    }
    link.object->transform().AddWatch(link);
}

void PhysicsModule::State::RemoveLink(BodyLink* link) {
    auto it = std::find(links.begin(), links.end(), link);
    if (it != links.end()) links.erase(it);
    if (link->rigidbody) {
        std::erase(bodies, link);
        ++bodiesGeneration;
    }
    if (link->state == this) {
        link->object->transform().RemoveWatch(*link);
        link->state = nullptr;
    }
    if (link->queued) {
        std::erase(moved, link);
        link->queued = false;
    }
}

void PhysicsModule::State::Queue(BodyLink& link) {
    if (link.queued) return;
    link.queued = true;
    moved.push_back(&link);
}

void BodyLink::TransformMoved() {
    if (!state || state->writingBack == this) return;
    poseMoved = true;
    if (!rigidbody)
        for (Collider2D* c : colliders) c->impl()->moved = true;
    state->Queue(*this);
}

void BodyLink::Clear() {
    state = nullptr;
    body = nullptr;
    object = nullptr;
    rigidbody = nullptr;
    colliders.clear();  // keeps its room
    order = 0;
    syncedPosition = {0, 0};
    syncedAngle = 0;
    poseMoved = false;
    queued = false;
    badPoseLogged = false;
    neighboursGeneration = 0;
    neighbours.clear();
}

void Collider2D::Impl::TransformMoved() {
    if (!state || !link || link == state->writingBack) return;
    moved = true;
    state->Queue(*link);
}

void PhysicsModule::State::Rebuild(Collider2D& c) {
    if (!c.impl_ || !c.impl_->link) return;
    // Pairs are kept by collider, so the new fixtures continue the old contacts; waking the
    // neighbours makes Box2D look at them in the very next step.
    WakeAround(c);
    // The call above woke bodies resting against the old shape; the one after the build wakes
    // those that the new shape reaches.
    DestroyFixtures(c);
    BuildFixtures(c);
    WakeAround(c);
}

void PhysicsModule::State::DestroyFixtures(Collider2D& c) {
    auto& ci = *c.impl_;
    if (!ci.link) return;
    for (b2Fixture* f : ci.fixtures) ci.link->body->DestroyFixture(f);
    if (!ci.fixtures.empty()) ++staticGeneration;
    ci.fixtures.clear();
    ci.proxies.clear();
    ApplyMass(*ci.link);
}

void PhysicsModule::State::BuildFixtures(Collider2D& c) {
    auto& ci = *c.impl_;
    BodyLink& link = *ci.link;
    b2Body* body = link.body;
    Vec2 bp;
    float ba;
    WorldPose(*link.object, bp, ba);
    Affine2 m = RigidInverse(bp, ba) * c.transform().WorldMatrix();
    ci.onBody = m;
    ci.poseKey = {};
    ci.moved = false;  // the pose just read is the one built
    c.Geometry(ci.geometry);
    ci.trigger = c.isTrigger;
    ci.friction = c.friction;
    ci.bounciness = c.bounciness;
    auto bad = [&](const std::string& reason) {
        if (ci.badShapeLogged) return;
        ci.badShapeLogged = true;
        runtime.log().Error(std::string(c.TypeName()) + " on \"" + c.gameObject()->Path() + "\": " + reason +
                            "; it takes no part in physics");
    };
    if (!Finite(m)) {
        bad("its transform is not finite");
        return;
    }
    const ColliderGeometry& g = ci.geometry;
    b2FixtureDef def;
    def.friction = std::isfinite(c.friction) ? std::max(0.0f, c.friction) : 0.0f;
    def.restitution = std::isfinite(c.bounciness) ? std::max(0.0f, c.bounciness) : 0.0f;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape, float area) {
        def.shape = &shape;
        b2MassData md;
        shape.ComputeMass(&md, 1.0f);
        // Triggers and specks do not weigh: the body's mass comes from its solid shapes.
        bool speck = area < kMinMassArea * (1 + b2Dot(md.center, md.center));
        def.density = (c.isTrigger || speck) ? 0.0f : 1.0f;
        b2Fixture* f = body->CreateFixture(&def);
        ++staticGeneration;
        ci.fixtures.push_back(f);
        if (link.rigidbody) FindProxies(world, *f, ci.proxies);
    };
    const Decomposed d = Decompose(m, true);
    ci.onBodyParts = d;
    b2Vec2 center = ToB2(m.Apply(g.offset));
    float maxScale = std::max(d.scale.x, d.scale.y);
    // The shape's farthest reach from its centre, and its points, against what Box2D takes.
    const b2Vec2 bodyOrigin = ToB2(bp);
    bool fits = WithinReach(bodyOrigin);
    auto reachOk = [&](b2Vec2 p, float margin) {
        return WithinReach(p, margin) && WithinReach(bodyOrigin + p, margin);
    };
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
        case ColliderGeometry::Kind::Capsule:
        case ColliderGeometry::Kind::Circle: {
            float half = std::max(std::fabs(g.size.x) * d.scale.x, std::fabs(g.size.y) * d.scale.y) * 0.5f;
            fits = fits && reachOk(center, half + std::fabs(g.radius) * maxScale);
            break;
        }
        case ColliderGeometry::Kind::Polygon:
        case ColliderGeometry::Kind::Chain:
            for (Vec2 p : g.points) fits = fits && reachOk(ToB2(m.Apply(p + g.offset)), 0);
            break;
    }
    if (!fits) {
        // A body whose own pose was refused has said so already: one error per object.
        if (link.badPoseLogged && !WithinReach(bodyOrigin)) ci.badShapeLogged = true;
        bad("its size or position is beyond what physics can take");
        return;
    }
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            float hx = std::max(std::fabs(g.size.x) * d.scale.x * 0.5f, kMinHalfExtent);
            float hy = std::max(std::fabs(g.size.y) * d.scale.y * 0.5f, kMinHalfExtent);
            b2PolygonShape s;
            s.SetAsBox(hx, hy, center, d.angle);
            s.m_radius = b2_polygonRadius + std::max(0.0f, g.radius) * maxScale;
            add(s, 4 * hx * hy);
            break;
        }
        case ColliderGeometry::Kind::Circle: {
            b2CircleShape s;
            s.m_p = center;
            s.m_radius = std::max(std::fabs(g.radius) * maxScale, kMinHalfExtent);
            add(s, kPi * s.m_radius * s.m_radius);
            break;
        }
        case ColliderGeometry::Kind::Capsule: {
            // A box between two circles; the long side of the size decides the direction.
            float w = std::fabs(g.size.x) * d.scale.x, h = std::fabs(g.size.y) * d.scale.y;
            bool vertical = h >= w;
            float r = std::max((vertical ? w : h) * 0.5f, kMinHalfExtent);
            float half = (vertical ? h : w) * 0.5f - r;
            if (half <= kMinHalfExtent) {
                b2CircleShape s;
                s.m_p = center;
                s.m_radius = std::max(std::max(w, h) * 0.5f, kMinHalfExtent);
                add(s, kPi * s.m_radius * s.m_radius);
                break;
            }
            b2PolygonShape box;
            box.SetAsBox(vertical ? r : half, vertical ? half : r, center, d.angle);
            add(box, 4 * r * half);
            b2Vec2 axis = Rotate(d.angle, vertical ? b2Vec2(0, half) : b2Vec2(half, 0));
            for (float side : {1.0f, -1.0f}) {
                b2CircleShape s;
                s.m_p = center + side * axis;
                s.m_radius = r;
                add(s, kPi * r * r * 0.5f);
            }
            break;
        }
        case ColliderGeometry::Kind::Polygon: {
            if (g.points.empty()) {
                bad("it has no points");
                break;
            }
            std::vector<b2Vec2> pts;
            for (Vec2 p : g.points) pts.push_back(ToB2(m.Apply(p + g.offset)));
            std::vector<b2Vec2> hull = ConvexHull(pts);
            if (hull.empty()) {
                bad("its points enclose no area");
                break;
            }
            if (hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
                bad("its outline has more than 8 corners; only 8 are used");
                hull.resize(b2_maxPolygonVertices);
            }
            b2PolygonShape s;
            s.Set(hull.data(), static_cast<int32>(hull.size()));
            float area = 0;
            for (size_t i = 0; i < hull.size(); ++i)
                area += b2Cross(hull[i], hull[(i + 1) % hull.size()]) * 0.5f;
            add(s, area);
            break;
        }
        case ColliderGeometry::Kind::Chain: {
            const float apart = 1.5f * b2_linearSlop;
            std::vector<b2Vec2> pts;
            for (Vec2 p : g.points) {
                b2Vec2 q = ToB2(m.Apply(p + g.offset));
                if (pts.empty() || b2DistanceSquared(pts.back(), q) > apart * apart) pts.push_back(q);
            }
            bool loop = g.loop;
            if (loop && pts.size() > 1 && b2DistanceSquared(pts.back(), pts.front()) <= apart * apart)
                pts.pop_back();
            if (loop && pts.size() < 3) loop = false;
            if (pts.size() < 2) {
                if (g.points.size() < 2 || maxScale > 0) bad("it needs at least two points apart");
                break;
            }
            // Box2D chains collide on one side only; the same chain the other way round makes
            // terrain solid from both sides and keeps the smooth joints of a chain.
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1) std::reverse(pts.begin(), pts.end());
                b2ChainShape s;
                auto n = static_cast<int32>(pts.size());
                if (loop)
                    s.CreateLoop(pts.data(), n);
                else
                    s.CreateChain(pts.data(), n, pts[0] + (pts[0] - pts[1]),
                                  pts[n - 1] + (pts[n - 1] - pts[n - 2]));
                add(s, 0);
            }
            break;
        }
    }
    ApplyMass(link);
}

// Takes the centre and the spread of mass from the shapes and the amount from the component. Must
// follow each change that makes Box2D recompute the mass: fixtures, body type or fixed rotation.
void PhysicsModule::State::ApplyMass(BodyLink& link) {
    if (!link.rigidbody || !link.body || link.body->GetType() != b2_dynamicBody) return;
    b2Body* b = link.body;
    b->ResetMassData();
    b2MassData shapes;
    b->GetMassData(&shapes);
    float mass = link.rigidbody->mass;
    // Box2D needs a positive mass, so zero, negative and non-finite values become a very light
    // body.
    if (!std::isfinite(mass) || mass < 1e-4f) mass = 1e-4f;
    b2MassData md;
    md.mass = mass;
    md.center = shapes.center;
    md.I = 0;
    if (shapes.mass > 0 && !link.rigidbody->freezeRotation) {
        // Box2D states inertia about the body's origin, so it is moved to the centre, scaled and
        // moved back. A 1 by 1 box centred at (2, 0) has mass 1 and inertia 4.167; about its
        // centre that is 0.167. For a mass of 3 this becomes 0.5, and 12.5 about the origin.
        float cc = b2Dot(shapes.center, shapes.center);
        float aroundCenter = (shapes.I - shapes.mass * cc) * (mass / shapes.mass);
        md.I = aroundCenter + mass * cc;
        // Box2D subtracts the same term again and insists on a positive result.
        if (!(md.I - mass * cc > 1e-7f * md.I)) md.I = 0;
    }
    b->SetMassData(&md);
    if (link.rigidbody->impl_) link.rigidbody->impl_->appliedMass = link.rigidbody->mass;
}

void PhysicsModule::State::ApplyBodyFields(Rigidbody2D& rb, bool force) {
    auto& ri = *rb.impl_;
    b2Body* b = ri.link.body;
    bool massDirty = false;
    if (force || rb.bodyType != ri.appliedType) {
        b->SetType(ToB2Type(rb.bodyType));
        ++staticGeneration;
        ++bodiesGeneration;
        b->SetAwake(true);
        ri.appliedType = rb.bodyType;
        massDirty = true;
    }
    if (force || rb.freezeRotation != ri.appliedFreezeRotation) {
        b->SetFixedRotation(rb.freezeRotation);
        ri.appliedFreezeRotation = rb.freezeRotation;
        massDirty = true;
    }
    if (force || rb.mass != ri.appliedMass) massDirty = true;
    if (force || rb.gravityScale != ri.appliedGravityScale) {
        b->SetGravityScale(std::isfinite(rb.gravityScale) ? rb.gravityScale : 1.0f);
        b->SetAwake(true);
        ri.appliedGravityScale = rb.gravityScale;
    }
    if (force || rb.linearDrag != ri.appliedLinearDrag) {
        b->SetLinearDamping(std::isfinite(rb.linearDrag) ? std::max(0.0f, rb.linearDrag) : 0.0f);
        ri.appliedLinearDrag = rb.linearDrag;
    }
    if (force || rb.angularDrag != ri.appliedAngularDrag) {
        b->SetAngularDamping(std::isfinite(rb.angularDrag) ? std::max(0.0f, rb.angularDrag) : 0.0f);
        ri.appliedAngularDrag = rb.angularDrag;
    }
    if (massDirty) ApplyMass(ri.link);
}

namespace {
#if ENGINE_ASSERTIONS_ON
struct Waker : b2QueryCallback {
    explicit Waker(std::vector<b2Body*>& w) : woken(w) {}
    std::vector<b2Body*>& woken;
    bool ReportFixture(b2Fixture* f) override {
        b2Body* b = f->GetBody();
        if (b->GetType() != b2_staticBody) woken.push_back(b);
        return true;
    }
};
#endif

bool HasBoxOver(const b2BroadPhase& broadPhase, const BodyLink& link, const b2AABB& box) {
    for (const Collider2D* c : link.colliders)
        for (const b2FixtureProxy* p : c->impl()->proxies)
            if (p->proxyId != b2BroadPhase::e_nullProxy &&
                b2TestOverlap(broadPhase.GetFatAABB(p->proxyId), box))
                return true;
    return false;
}
}  // namespace

void FindProxies(const b2World& world, const b2Fixture& fixture, std::vector<const b2FixtureProxy*>& out) {
    struct Finder {
        const b2BroadPhase& broadPhase;
        const b2Fixture& fixture;
        int32 child;
        const b2FixtureProxy* found = nullptr;
        bool QueryCallback(int32 id) {
            const auto* p = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
            if (p->fixture != &fixture || p->childIndex != child) return true;
            found = p;
            return false;
        }
    };
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    for (int32 i = 0; i < fixture.GetShape()->GetChildCount(); ++i) {
        Finder finder{broadPhase, fixture, i};
        broadPhase.Query(&finder, fixture.GetAABB(i));
        if (finder.found) out.push_back(finder.found);
    }
}

void PhysicsModule::State::WakeAround(Collider2D& c) {
    // Box2D only looks at contacts with an awake body; a resting body must notice a collider
    // that appears, changes or moves onto it (or away from it). Woken: every body that is not
    // static with a broad-phase box over one of the collider's boxes, which is what a query of
    // the world's tree finds; only rigid bodies can be woken, so their few boxes are tested
    // rather than the tree of every shape in the level.
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    wakeScratch.clear();
    for (b2Fixture* f : c.impl_->fixtures)
        for (int32 i = 0, n = ChildCount(*f); i < n; ++i) {
            const b2AABB box = f->GetAABB(i);
            for (BodyLink* l : bodies)
                if (l->body->GetType() != b2_staticBody && HasBoxOver(broadPhase, *l, box))
                    wakeScratch.push_back(l->body);
        }
#if ENGINE_ASSERTIONS_ON
    // The tree query this stands for must find the same bodies.
    wakeCheckScratch.clear();
    Waker waker(wakeCheckScratch);
    for (b2Fixture* f : c.impl_->fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&waker, f->GetAABB(i));
    auto within = [](const std::vector<b2Body*>& xs, const std::vector<b2Body*>& ys) {
        return std::all_of(xs.begin(), xs.end(),
                           [&](b2Body* x) { return std::find(ys.begin(), ys.end(), x) != ys.end(); });
    };
    ENGINE_ASSERT(within(wakeScratch, wakeCheckScratch) && within(wakeCheckScratch, wakeScratch),
                  "WakeAround missed or added a body the world's query finds");
#endif
    for (b2Body* b : wakeScratch) b->SetAwake(true);
}

void PhysicsModule::State::WakeAround(BodyLink& link) {
    // The contact list still holds the bodies touched at the old place, while the search by
    // collider covers the new one.
    for (b2ContactEdge* ce = link.body->GetContactList(); ce; ce = ce->next)
        if (ce->other->GetType() != b2_staticBody) ce->other->SetAwake(true);
    for (Collider2D* c : link.colliders) WakeAround(*c);
}

// --- state: the step ----------------------------------------------------------------------

void PhysicsModule::State::SyncAll() {
    if (moved.empty()) return;
    // Only the links told of a write since the last sync, visited in link order as a sweep over
    // every link would: a sync wakes bodies and rebuilds shapes, so its order is behaviour.
    // Writes often come in that order already (one script or animator after another).
    auto inOrder = [](const BodyLink* x, const BodyLink* y) { return x->order < y->order; };
    if (!std::is_sorted(moved.begin(), moved.end(), inOrder)) std::sort(moved.begin(), moved.end(), inOrder);
    std::vector<Collider2D*> reattach;
    for (size_t i = 0; i < moved.size(); ++i) SyncLink(*moved[i], reattach);
    moved.clear();
    for (Collider2D* c : reattach)
        if (c->impl_ && c->impl_->state) {
            Detach(*c);
            Resolve(*c);
        }
}

void PhysicsModule::State::SyncLink(BodyLink& link, std::vector<Collider2D*>& reattach) {
    link.queued = false;
    bool moved = false;
    // World to body space, worked out once for all the link's colliders: nothing below writes a
    // transform, so every collider would read the same pose.
    bool havePose = false, haveToBody = false;
    Vec2 bp;
    float ba = 0;
    Affine2 toBody;
    auto bodyInverse = [&]() -> const Affine2& {
        if (!haveToBody) {
            if (!havePose) WorldPose(*link.object, bp, ba);
            if (const auto bits = std::bit_cast<uint32_t>(ba); bits != link.turnBits) {
                link.turnBits = bits;
                link.turnCos = std::cos(ba);
                link.turnSin = std::sin(ba);
            }
            toBody = RigidInverse(bp, link.turnCos, link.turnSin);
            haveToBody = true;
        }
        return toBody;
    };
    // Each mark cleared here is followed by a read of that transform's pose: a watch is told
    // again only once the pose has been worked out afresh.
    if (link.poseMoved) {
        link.poseMoved = false;
        WorldPose(*link.object, bp, ba);
        havePose = true;
        const Vec2 p = bp;
        const float a = ba;
        if (!Finite(p) || !std::isfinite(a) || !WithinReach(ToB2(p))) {
            if (!link.badPoseLogged)
                runtime.log().Error("physics: the transform of \"" + link.object->Path() +
                                    "\" is not a pose physics can take; its body stays where it was");
            link.badPoseLogged = true;
        } else if (!(ToB2(p) == link.syncedPosition) || a != link.syncedAngle) {
            if (link.body->GetType() != b2_staticBody) LeadBoxes(link, ToB2(p), a);
            link.body->SetTransform(ToB2(p), a);
            if (link.body->GetType() == b2_staticBody) ++staticGeneration;
            link.syncedPosition = ToB2(p);
            link.syncedAngle = a;
            moved = true;
        }
    }
    // Field writes reach Box2D through the setters (Rigidbody2D's, SetTrigger, SetSize, ...),
    // which apply them at once; here only transform writes are followed.
    for (size_t i = 0; i < link.colliders.size(); ++i) {
        Collider2D& c = *link.colliders[i];
        auto& ci = *c.impl_;
        if (!ci.moved) continue;
        ci.moved = false;
        // Reparented into or out of a body? Only a changed line of ancestors can say so. A
        // collider taken off the link reads its pose again when it attaches.
        if (const uint64_t chain = ChainKey(*c.gameObject()); chain != ci.chainKey) {
            ci.chainKey = chain;
            if (NearestBody(*c.gameObject()) != ci.rigidbody.Get()) {
                reattach.push_back(&c);
                continue;
            }
        }
        const Affine2& inverse = bodyInverse();
        const Affine2 world = c.transform().WorldMatrix();
        // A move that keeps the turn and scale of the collider and of its body (their bits) gives
        // the linear part of the map that passed last time, to the bit, and the check of it
        // passes again: only the translations are left to compare.
        const PoseKey key = KeyOf(world, link.turnBits);
        if (key == ci.poseKey) {
            const Vec2 offset = inverse.Apply({world.tx, world.ty});  // the product's translation
            if (Close(offset.x, ci.onBody.tx) && Close(offset.y, ci.onBody.ty)) continue;
        }
        const Affine2 onBody = inverse * world;
        if (Near(onBody, ci.onBody)) {
            ci.poseKey = key;
            continue;
        }
        ci.poseKey = {};
        // A spinning coin flips its x scale; its circle stays the circle it was.
        const bool turnMatters = ci.geometry.kind == ColliderGeometry::Kind::Box ||
                                 ci.geometry.kind == ColliderGeometry::Kind::Capsule;
        if (const Decomposed parts = Decompose(onBody, turnMatters);
            SameBuiltShape(ci.geometry, onBody, parts, ci.onBody, ci.onBodyParts)) {
            ci.onBody = onBody;
            ci.onBodyParts = parts;
        } else {
            Rebuild(c);
        }
    }
    if (moved) {
        if (link.body->GetType() == b2_staticBody)
            WakeAround(link);
        else
            link.body->SetAwake(true);
    }
}

void PhysicsModule::State::LeadBoxes(const BodyLink& link, b2Vec2 to, float angle) {
    // Box2D moves a body it is told to put somewhere without stretching its fixtures' boxes in
    // the broadphase tree the way it stretches those of a body it moves itself: a platform the
    // game moves a little every step (and the riders it carries) would leave its boxes every
    // few steps, to be taken out of the tree, put back and paired anew. Each box is moved here
    // first, stretched along the step as Box2D would; the write then finds it holds the shape.
    const b2Vec2 step = to - link.body->GetPosition();
    // A longer step is a jump, not motion, and a box stretched that far would only be shrunk
    // again by the write (Box2D keeps no box that much larger than its margin).
    if (step == b2Vec2_zero || std::fabs(step.x) > b2_aabbExtension || std::fabs(step.y) > b2_aabbExtension)
        return;
    // The world is ours and not const; Box2D hands out its broadphase as const only.
    auto& broadPhase = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
    const b2Transform pose(to, b2Rot(angle));
    for (const Collider2D* c : link.colliders)
        for (const b2FixtureProxy* proxy : c->impl()->proxies) {
            if (proxy->proxyId == b2BroadPhase::e_nullProxy) continue;
            b2AABB box;
            proxy->fixture->GetShape()->ComputeAABB(&box, pose, proxy->childIndex);
            broadPhase.MoveProxy(proxy->proxyId, box, step);
        }
}

void PhysicsModule::State::PrepareMoves(float dt) {
    if (!movesAsked) return;
    for (BodyLink* link : bodies) {
        auto& ri = *link->rigidbody->impl_;
        if (!ri.moving) continue;
        b2Body* b = link->body;
        if (b->GetType() == b2_staticBody) {
            b->SetTransform(ri.moveTarget, b->GetAngle());
            ++staticGeneration;
            ri.moving = false;
            WakeAround(*link);
            continue;
        }
        ri.velocityBeforeMove = b->GetLinearVelocity();
        b->SetLinearVelocity((1.0f / dt) * (ri.moveTarget - b->GetPosition()));
        b->SetAwake(true);
    }
}

void PhysicsModule::State::FinishMoves() {
    if (!movesAsked) return;
    movesAsked = false;
    for (BodyLink* link : bodies) {
        auto& ri = *link->rigidbody->impl_;
        if (!ri.moving) continue;
        b2Body* b = link->body;
        if (b->GetType() == b2_kinematicBody) b->SetTransform(ri.moveTarget, b->GetAngle());
        b->SetLinearVelocity(ri.velocityBeforeMove);
        ri.moving = false;
    }
}

void PhysicsModule::State::WriteBack() {
    for (BodyLink* link : bodies) {
        if (link->body->GetType() == b2_staticBody) continue;
        b2Vec2 p = link->body->GetPosition();
        float a = link->body->GetAngle();
        if (p == link->syncedPosition && a == link->syncedAngle) continue;
        Transform& t = link->object->transform();
        // Our own write is no move by the game: neither this link nor its colliders are told of
        // it (other bodies below this one are, and follow), and whatever the game wrote before
        // still counts for the colliders.
        writingBack = link;
        t.SetPosition(FromB2(p));
        if (!link->rigidbody->freezeRotation && a != link->syncedAngle) t.SetRotationZ(a * kRad2Deg);
        writingBack = nullptr;
        link->poseMoved = false;
        link->syncedPosition = p;
        link->syncedAngle = a;
        // Worked out afresh, so that the game's next write tells them again.
        (void)t.position();
        for (Collider2D* c : link->colliders) (void)c->transform().WorldMatrix();
    }
}

void PhysicsModule::State::SnapRestingVelocities() {
    for (BodyLink* link : bodies) {
        b2Body* b = link->body;
        if (b->GetType() != b2_dynamicBody || !b->IsAwake()) continue;
        bool touching = false;
        for (b2ContactEdge* ce = b->GetContactList(); ce && !touching; ce = ce->next) {
            b2Contact* k = ce->contact;
            touching = k->IsTouching() && !k->GetFixtureA()->IsSensor() && !k->GetFixtureB()->IsSensor();
        }
        if (!touching) continue;
        b2Vec2 v = b->GetLinearVelocity();
        b2Vec2 snapped = v;
        if (std::fabs(snapped.x) < kRestSpeed) snapped.x = 0;
        if (std::fabs(snapped.y) < kRestSpeed) snapped.y = 0;
        if (!(snapped == v)) b->SetLinearVelocity(snapped);
        float w = b->GetAngularVelocity();
        if (w != 0 && std::fabs(w) < kRestSpeed) b->SetAngularVelocity(0);
    }
}

void PhysicsModule::State::Touch(Collider2D& x, Collider2D& y, b2Contact* contact) {
    Collider2D* a = &x;
    Collider2D* b = &y;
    if (a->impl_->id > b->impl_->id) std::swap(a, b);
    uint64_t key = PairKey(a->impl_->id, b->impl_->id);
    auto [it, inserted] = pairs.try_emplace(key);
    ContactPair& p = it->second;
    bool trigger = a->impl_->trigger || b->impl_->trigger;
    if (inserted) {
        p.a = a;
        p.b = b;
        p.trigger = trigger;
        p.enteredStep = step;
        if (!sparePoints.empty()) {
            p.points = std::move(sparePoints.back());
            sparePoints.pop_back();
        }
        auto bv = std::find_if(beginVelocity.begin(), beginVelocity.end(),
                               [key](const auto& e) { return e.first == key; });
        p.relativeVelocity = bv != beginVelocity.end() ? bv->second : VelocityOf(*b) - VelocityOf(*a);
    }
    if (p.seenStep != step) {
        p.seenStep = step;
        p.triggerNow = trigger;
        p.points.clear();
        touchedOrder.push_back({key, &p});
        // Only collision callbacks read it: a pair that was and stays a trigger makes none this
        // step, and its exit, when it comes, works it out afresh.
        if (!inserted && !(trigger && p.trigger)) p.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
    }
    if (contact && !trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 towardsA = ColliderOf(contact->GetFixtureA()) == a ? -wm.normal : wm.normal;
        for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
            p.points.push_back({FromB2(wm.points[i]), FromB2(towardsA)});
    }
}

void PhysicsModule::State::KinematicOverlaps() {
    // Box2D makes no contacts unless a dynamic body takes part; triggers still meet kinematic
    // bodies (a moving trigger and a wall, a kinematic body and a static trigger).
    //
    // One walk of the broadphase tree per body, over the union of its fixtures' boxes, keeps the
    // proxies that could matter; each fixture then takes those whose boxes meet its own. The tree
    // reports in a fixed depth-first order and prunes only subtrees whose boxes miss the query,
    // so this is the sequence a walk per fixture finds: the pairs are touched in the same order.
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    struct Gather {
        const b2BroadPhase& broadPhase;
        std::vector<const b2FixtureProxy*>& found;
        const b2Body* body = nullptr;
        bool solidOnly = false;  // the body has no sensor: only sensors elsewhere can meet it
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            const b2Fixture* g = proxy->fixture;
            const b2Body* other = g->GetBody();
            if (other == body || other->GetType() == b2_dynamicBody) return true;
            if (solidOnly && !g->IsSensor()) return true;
            found.push_back(proxy);
            return true;
        }
    } gather{broadPhase, overlapScratch};
    // Only a rigid body can be kinematic, and `bodies` keeps the links' order.
    if (kinematicGeneration != bodiesGeneration) ListKinematic();
    ENGINE_ASSERT(
        std::all_of(kinematic.begin(), kinematic.end(), IsKinematic) &&
            static_cast<size_t>(std::count_if(bodies.begin(), bodies.end(), IsKinematic)) == kinematic.size(),
        "the kept list of kinematic bodies missed a change of type");
    for (BodyLink* link : kinematic) {
        b2Body* body = link->body;
        b2Fixture* fixtures = body->GetFixtureList();
        if (!fixtures) continue;
        b2AABB all = fixtures->GetAABB(0);
        bool anySensor = false;
        for (b2Fixture* f = fixtures; f; f = f->GetNext()) {
            anySensor = anySensor || f->IsSensor();
            for (int32 i = 0, n = ChildCount(*f); i < n; ++i) all.Combine(f->GetAABB(i));
        }
        gather.found.clear();
        gather.body = body;
        gather.solidOnly = !anySensor;
        // Most steps a body meets one other at most, and which one needs no walk of the tree:
        // its order among two or more does.
        const b2FixtureProxy* only = nullptr;
        const int near = CountNonDynamicNear(*link, all, gather.solidOnly, only);
#if ENGINE_ASSERTIONS_ON
        // Debug builds walk the tree anyway and check the count against it.
        broadPhase.Query(&gather, all);
        ENGINE_ASSERT(std::min<size_t>(gather.found.size(), 2) == static_cast<size_t>(near) &&
                          (near != 1 || gather.found.front() == only),
                      "the kept static neighbours of a kinematic body missed what the tree holds");
        gather.found.clear();
#endif
        if (near == 0) continue;
        if (near == 1)
            gather.found.push_back(only);
        else
            broadPhase.Query(&gather, all);
        for (b2Fixture* f = fixtures; f; f = f->GetNext()) {
            Collider2D* cf = ColliderOf(f);
            if (!cf) continue;
            for (int32 i = 0, n = ChildCount(*f); i < n; ++i) {
                const b2AABB& box = f->GetAABB(i);
                // Boxes further apart than this cannot hold shapes Box2D calls overlapping; the
                // margin covers rounding in the boxes, which hold the shapes where they are now.
                b2AABB near = box;
                const float margin =
                    b2_linearSlop + 1e-6f * (std::fabs(box.lowerBound.x) + std::fabs(box.lowerBound.y));
                near.lowerBound -= b2Vec2(margin, margin);
                near.upperBound += b2Vec2(margin, margin);
                for (const b2FixtureProxy* proxy : gather.found) {
                    if (!b2TestOverlap(broadPhase.GetFatAABB(proxy->proxyId), box)) continue;
                    b2Fixture* g = proxy->fixture;
                    if (!f->IsSensor() && !g->IsSensor()) continue;
                    Collider2D* cg = ColliderOf(g);
                    if (!cg || cf == cg) continue;
                    const b2Body* other = g->GetBody();
                    for (int32 j = 0, m = ChildCount(*g); j < m; ++j)
                        if (b2TestOverlap(near, g->GetAABB(j)) &&
                            b2TestOverlap(f->GetShape(), i, g->GetShape(), j, body->GetTransform(),
                                          other->GetTransform())) {
                            Touch(*cf, *cg, nullptr);
                            break;
                        }
                }
            }
        }
    }
}

void PhysicsModule::State::ListKinematic() {
    kinematic.clear();
    std::copy_if(bodies.begin(), bodies.end(), std::back_inserter(kinematic), IsKinematic);
    kinematicGeneration = bodiesGeneration;
}

int PhysicsModule::State::CountNonDynamicNear(BodyLink& link, const b2AABB& box, bool sensorsOnly,
                                              const b2FixtureProxy*& only) {
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    // Static entries move only when the game moves them, so those around the body are looked up
    // in the tree over a wider box and kept while the body stays inside it.
    constexpr float kMargin = 0.5f;
    if (link.neighboursGeneration != staticGeneration || !link.neighboursAround.Contains(box)) {
        struct Statics {
            const b2BroadPhase& broadPhase;
            std::vector<const b2FixtureProxy*>& found;
            bool QueryCallback(int32 proxyId) {
                auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
                if (proxy->fixture->GetBody()->GetType() == b2_staticBody) found.push_back(proxy);
                return true;
            }
        };
        b2AABB around = box;
        around.lowerBound -= b2Vec2(kMargin, kMargin);
        around.upperBound += b2Vec2(kMargin, kMargin);
        constexpr size_t kRoom = 32;  // enough for most places: a steady frame allocates nothing
        if (link.neighbours.capacity() == 0) link.neighbours.reserve(kRoom);
        link.neighbours.clear();
        Statics statics{broadPhase, link.neighbours};
        broadPhase.Query(&statics, around);
        link.neighboursAround = around;
        link.neighboursGeneration = staticGeneration;
    }
    // The very test the tree makes of each entry it reaches.
    int count = 0;
    auto meets = [&](const b2FixtureProxy* proxy) {
        if (!b2TestOverlap(broadPhase.GetFatAABB(proxy->proxyId), box)) return false;
        if (sensorsOnly && !proxy->fixture->IsSensor()) return false;
        only = proxy;
        return ++count > 1;
    };
    for (const b2FixtureProxy* proxy : link.neighbours)
        if (meets(proxy)) return count;
    // Other kinematic bodies move every step: their entries are read afresh.
    for (BodyLink* other : kinematic) {
        if (other == &link) continue;
        for (Collider2D* c : other->colliders)
            for (const b2FixtureProxy* proxy : c->impl_->proxies)
                if (meets(proxy)) return count;
    }
    return count;
}

ContactEvent PhysicsModule::State::MakeEvent(ContactEvent::Kind kind, uint64_t key, const ContactPair& p,
                                             bool trigger) {
    ContactEvent e;
    e.kind = kind;
    e.trigger = trigger;
    e.key = key;
    e.epoch = freedEpoch;
    e.a = p.a;
    e.b = p.b;
    // Looked up now, because by the time an exit is delivered the collider may be detached from
    // its body.
    e.rbA = RbOf(*p.a);
    e.rbB = RbOf(*p.b);
    e.relativeVelocity = p.relativeVelocity;
    if (kind != ContactEvent::Kind::Exit && !p.points.empty()) {
        // Points are held as a range in one shared list, as an index stays good when the list
        // grows. With 6 points stored and 2 in the pair, the event gets begin 6 and count 2.
        e.pointsBegin = static_cast<uint32_t>(eventPoints.size());
        e.pointsCount = static_cast<uint32_t>(p.points.size());
        eventPoints.insert(eventPoints.end(), p.points.begin(), p.points.end());
    }
    return e;
}

void PhysicsModule::State::CollectContacts() {
    ++step;
    touchedOrder.clear();
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        Collider2D* x = ColliderOf(k->GetFixtureA());
        Collider2D* y = ColliderOf(k->GetFixtureB());
        if (!x || !y || x == y) continue;
        Touch(*x, *y, k);
    }
    KinematicOverlaps();

    // Exits first, in a fixed order, then enters and stays in Box2D's contact order. The list
    // holds each pair touched in this step once: when it holds them all, none has ended.
    size_t firstExit = queue.size();
    for (auto it = touchedOrder.size() == pairs.size() ? pairs.end() : pairs.begin(); it != pairs.end();) {
        if (it->second.seenStep == step) {
            ++it;
            continue;
        }
        ContactPair& p = it->second;
        p.relativeVelocity = VelocityOf(*p.b) - VelocityOf(*p.a);
        queue.push_back(MakeEvent(ContactEvent::Kind::Exit, it->first, p, p.trigger));
        it = ErasePair(it);
    }
    std::sort(queue.begin() + static_cast<std::ptrdiff_t>(firstExit), queue.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
    for (auto [key, pair] : touchedOrder) {
        ContactPair& p = *pair;
        if (p.trigger != p.triggerNow) {
            // A collider became (or stopped being) a trigger: the old kind of contact ends.
            if (p.enteredStep != step)
                queue.push_back(MakeEvent(ContactEvent::Kind::Exit, key, p, p.trigger));
            p.trigger = p.triggerNow;
            p.enteredStep = step;
        }
        queue.push_back(MakeEvent(
            p.enteredStep == step ? ContactEvent::Kind::Enter : ContactEvent::Kind::Stay, key, p, p.trigger));
    }
}

void PhysicsModule::State::Dispatch() {
    if (dispatching) return;  // the running dispatch delivers what was queued after its own
    // Resets the queue on every way out, including an exception thrown by a handler.
    struct Guard {
        State& s;
        ~Guard() {
            s.dispatching = false;
            s.queue.clear();
            s.queueHead = 0;
            s.eventPoints.clear();
        }
    } guard{*this};
    dispatching = true;
    while (queueHead < queue.size()) {
        // Copied, because a handler may queue further exits and make the vector move its storage.
        // The size is read again each time, so those are delivered by this loop too.
        ContactEvent e = queue[queueHead++];
        Deliver(e);
    }
}

bool PhysicsModule::State::Revalidate(ContactEvent& e) {
    // Something was freed since the event was made: trust only colliders still registered.
    auto a = byId.find(static_cast<uint32_t>(e.key >> 32));
    auto b = byId.find(static_cast<uint32_t>(e.key));
    if (a == byId.end() || b == byId.end() || a->second != e.a || b->second != e.b) return false;
    e.rbA = RbOf(*e.a);
    e.rbB = RbOf(*e.b);
    e.epoch = freedEpoch;
    return true;
}

namespace {
uint8_t CallbackOf(const ContactEvent& e) {
    switch (e.kind) {
        case ContactEvent::Kind::Enter:
            return e.trigger ? Component::kTriggerEnter : Component::kCollisionEnter;
        case ContactEvent::Kind::Stay:
            return e.trigger ? Component::kTriggerStay : Component::kCollisionStay;
        case ContactEvent::Kind::Exit:
            return e.trigger ? Component::kTriggerExit : Component::kCollisionExit;
    }
    return 0;
}

// False when neither object DeliverSide collects from has a component that overrides the
// callback: that side would find no receiver.
bool MayHear(const ContactEvent& e, bool sideA, uint8_t wanted) {
    const Collider2D* self = sideA ? e.a : e.b;
    const Rigidbody2D* selfRb = sideA ? e.rbA : e.rbB;
    return (self->gameObject()->contactCallbacks() & wanted) ||
           (selfRb && (selfRb->gameObject()->contactCallbacks() & wanted));
}
}  // namespace

void PhysicsModule::State::Deliver(ContactEvent& e) {
    const uint8_t wanted = CallbackOf(e);
    if (!StillValid(e)) return;
    if (MayHear(e, true, wanted)) DeliverSide(e, true, wanted);
    if (!StillValid(e)) return;
    if (MayHear(e, false, wanted)) DeliverSide(e, false, wanted);
}

void PhysicsModule::State::DeliverSide(const ContactEvent& e, bool sideA, uint8_t wanted) {
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;
    Rigidbody2D* selfRb = sideA ? e.rbA : e.rbB;
    // Receivers are fixed before the first call: a handler that switches its object off does
    // not keep the event from the others. Components whose class does not override this
    // callback would do nothing with it.
    receivers.clear();
    auto collect = [&](GameObject* o) {
        if (!(o->contactCallbacks() & wanted)) return;
        for (auto& comp : o->components())
            if ((comp->heardContacts() & wanted) && comp->isActiveAndEnabled())
                receivers.push_back(comp.get());
    };
    collect(self->gameObject());
    if (selfRb && selfRb->gameObject() != self->gameObject()) collect(selfRb->gameObject());
    if (receivers.empty()) return;
    const uint64_t epoch = freedEpoch;
    if (e.trigger) {
        for (Component* c : receivers) {
            if (freedEpoch != epoch) return;  // a handler freed things (a scene load): stop here
            switch (e.kind) {
                case ContactEvent::Kind::Enter:
                    c->OnTriggerEnter2D(*other);
                    break;
                case ContactEvent::Kind::Stay:
                    c->OnTriggerStay2D(*other);
                    break;
                case ContactEvent::Kind::Exit:
                    c->OnTriggerExit2D(*other);
                    break;
            }
        }
        return;
    }
    Rigidbody2D* otherRb = sideA ? e.rbB : e.rbA;
    Collision2D& col = collision;  // reused: no handler runs while another is being called
    col.gameObject = otherRb ? otherRb->gameObject() : other->gameObject();
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = otherRb;
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts.assign(eventPoints.begin() + e.pointsBegin,
                        eventPoints.begin() + e.pointsBegin + e.pointsCount);
    if (!sideA)
        for (auto& cp : col.contacts) cp.normal = -cp.normal;
    for (Component* c : receivers) {
        if (freedEpoch != epoch) return;
        switch (e.kind) {
            case ContactEvent::Kind::Enter:
                c->OnCollisionEnter2D(col);
                break;
            case ContactEvent::Kind::Stay:
                c->OnCollisionStay2D(col);
                break;
            case ContactEvent::Kind::Exit:
                c->OnCollisionExit2D(col);
                break;
        }
    }
}

void PhysicsModule::State::BeginContact(b2Contact* contact) {
    // Called inside the step, before the solver: the velocities of the approach.
    Collider2D* x = ColliderOf(contact->GetFixtureA());
    Collider2D* y = ColliderOf(contact->GetFixtureB());
    if (!x || !y || x == y) return;
    b2Vec2 vx = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vy = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
    uint32_t ix = x->impl_->id, iy = y->impl_->id;
    const uint64_t key = PairKey(ix, iy);
    const Vec2 v = ix < iy ? FromB2(vy - vx) : FromB2(vx - vy);
    auto it = std::find_if(beginVelocity.begin(), beginVelocity.end(),
                           [key](const auto& e) { return e.first == key; });
    if (it != beginVelocity.end())
        it->second = v;
    else
        beginVelocity.emplace_back(key, v);
}

// --- state: queries -----------------------------------------------------------------------

bool PhysicsModule::State::IsTouching(const Collider2D& x, const Collider2D& y) const {
    const auto* xi = x.impl();
    const auto* yi = y.impl();
    if (!xi || !yi || xi->state != this || yi->state != this) return false;
    // Answers from the pairs of the last step; transforms changed since then do not count until
    // the next one.
    return pairs.count(PairKey(xi->id, yi->id)) != 0;
}

bool PhysicsModule::State::IsTouchingLayers(const Collider2D& c, int mask) const {
    const auto* ci = c.impl();
    if (!ci || ci->state != this) return false;
    for (auto& [key, p] : pairs) {
        // The pair map has no index by collider, so the cost grows with the number of touching
        // pairs in the world.
        if (static_cast<uint32_t>(key >> 32) != ci->id && static_cast<uint32_t>(key) != ci->id) continue;
        Collider2D* other = p.a == &c ? p.b : p.a;
        if (InLayerMask(*other->gameObject(), mask)) return true;
    }
    return false;
}

bool PhysicsModule::State::TestPoint(const Collider2D& c, Vec2 p) const {
    const auto* ci = c.impl();
    if (!ci || ci->state != this) return false;
    // Uses the fixtures as they stand, without a sync. A chain contains no point, so a chain
    // collider answers false.
    for (b2Fixture* f : ci->fixtures)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

}  // namespace engine
