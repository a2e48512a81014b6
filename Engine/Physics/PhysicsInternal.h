#pragma once
// The Box2D side of bodies and colliders, shared by the physics module and the physics
// components. Game code uses Physics2D.h, Rigidbody2D.h and Collider2D.h instead.

#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

#include "Engine/Core/BlockPool.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Scale (unsigned, per local axis) and rotation of a collider-to-body map; symmetric shapes
// (boxes, circles, capsules) need no more, so a mirrored transform gives the same shape.
struct Decomposed {
    Vec2 scale;
    float angle = 0;
    // cos and sin of twice the angle (half a turn apart is the same box), kept with the map so
    // that comparing against it takes no trigonometry. Left as they are when only the scale is asked for.
    float cos2 = 1, sin2 = 0;
};

// The bits of a body angle and of a world matrix's linear part (Collider2D::Impl::poseKey).
struct PoseKey {
    bool valid = false;
    uint32_t turn = 0;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    bool operator==(const PoseKey&) const = default;
};

// One Box2D body and the object whose transform it follows: a rigid body's object, or, for a
// collider with no rigid body above it, the collider's own object (a private static body).
// While it is in the world it watches that transform: a write to it (or to an ancestor's)
// marks the pose stale and queues the link for the next sync. A private body's watch marks
// its collider moved too: the collider's own watch would be told of the very same writes.
struct BodyLink final : TransformWatch {
    PhysicsModule::State* state = nullptr;  // set while in State::links
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // nullptr: the private body of a bodyless collider
    std::vector<Collider2D*> colliders;
    uint64_t order = 0;  // State::links is kept in this order, and so is a sync
    // The pose last exchanged with the body.
    b2Vec2 syncedPosition{0, 0};
    float syncedAngle = 0;
    bool poseMoved = false;  // the transform was written since the body last took its pose
    // cos and sin of the angle (by its bits) the last world-to-body map was made for: a body
    // that does not turn follows its moves without trigonometry. Any angle's pair is right.
    uint32_t turnBits = 0;  // +0
    float turnCos = 1, turnSin = 0;
    bool queued = false;  // in State::moved
    bool badPoseLogged = false;
    // A kinematic body's static neighbours: the static broad-phase entries whose boxes met
    // `neighboursAround` when the tree was last walked for it, in the tree's order. They hold
    // while the static world is as it was then (State::staticGeneration) and the body's boxes
    // stay inside that box.
    uint64_t neighboursGeneration = 0;  // 0: none kept
    b2AABB neighboursAround{};
    std::vector<const b2FixtureProxy*> neighbours;

    void TransformMoved() override;
    // Back to a fresh link, keeping the colliders list's room.
    void Clear();
};

struct Rigidbody2D::Impl {
    PhysicsModule::State* state = nullptr;  // set while the body is in a world
    BodyLink link;
    // Kept while the body is outside the world and handed to it when it enters.
    b2Vec2 velocity{0, 0};
    float angularVelocity = 0;  // radians per second
    // The field values last given to Box2D: a setter that changes nothing touches no body.
    BodyType appliedType = BodyType::Dynamic;
    float appliedMass = 1;
    float appliedGravityScale = 1;
    float appliedLinearDrag = 0;
    float appliedAngularDrag = 0;
    bool appliedFreezeRotation = false;
    // MovePosition: the target of the next step and the velocity to give back after it.
    bool moving = false;
    b2Vec2 moveTarget{0, 0};
    b2Vec2 velocityBeforeMove{0, 0};
};

// While attached to a rigid body, a collider watches its own object's transform: a write to it
// or to an ancestor's marks it moved and queues its link. On its private body that body's
// watch does it.
// What every contact and every write reads (with the watch's own fields) fills the first cache
// line, and what a moved collider's sync compares comes right after it: a step touches few lines
// per collider.
struct alignas(64) Collider2D::Impl final : TransformWatch {
    void TransformMoved() override;

    PhysicsModule::State* state = nullptr;  // set while registered
    BodyLink* link = nullptr;               // nullptr: waiting for its rigid body to enter the world
    uint32_t id = 0;                        // per registration: pairs are keyed by it
    bool trigger = false;                   // as built
    bool moved = false;     // its transform was written since its pose on the body was last checked
    uint64_t chainKey = 0;  // its ancestors at the last attach: a change means a reparenting
    Affine2 onBody;         // collider space to body space at the last build
    // The map to body space is the body's inverse times the world matrix: its linear part comes
    // from the body's angle and that matrix's linear part alone. Those (by their bits) as of the
    // last map that passed SyncLink's check against `onBody`; empty after every build and store.
    PoseKey poseKey;
    Decomposed onBodyParts;              // that map taken apart
    uint64_t serial = 0;                 // first registration; later ones are "on top"
    Handle<Rigidbody2D> rigidbody;       // the nearest rigid body at or above its object
    std::unique_ptr<BodyLink> own;       // the private static body when there is no rigid body
    std::unique_ptr<BodyLink> spareOwn;  // kept from the last detach, for a collider switched on and off
    std::vector<b2Fixture*> fixtures;
    // On a rigid body's link: the broad-phase entries of those fixtures (one per shape child),
    // whose boxes WakeAround tests. Box2D keeps each entry for its fixture's life.
    std::vector<const b2FixtureProxy*> proxies;
    ColliderGeometry geometry;  // the geometry the fixtures were built from
    float friction = 0;
    float bounciness = 0;
    bool badShapeLogged = false;
};

// A pair of colliders touching as of the last step. `a` has the lower id. The pointers stay
// valid while the pair exists: a collider drops its pairs before it can be freed.
struct ContactPair {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    bool triggerNow = false;
    uint32_t seenStep = 0;
    uint32_t enteredStep = 0;
    Vec2 relativeVelocity{};             // b's velocity minus a's
    std::vector<ContactPoint2D> points;  // normals point towards a
};

// One callback to both sides of a pair. Its pointers are trusted while nothing has been freed
// since it was made (State::freedEpoch); after that only colliders still registered are.
struct ContactEvent {
    enum class Kind { Enter, Stay, Exit };
    Kind kind = Kind::Enter;
    bool trigger = false;
    uint64_t key = 0;
    uint64_t epoch = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Rigidbody2D* rbA = nullptr;
    Rigidbody2D* rbB = nullptr;
    Vec2 relativeVelocity{};
    uint32_t pointsBegin = 0;  // in State::eventPoints
    uint32_t pointsCount = 0;
};

struct PhysicsModule::State : public b2ContactListener {
    State(PhysicsModule& module, Runtime& runtime);
    ~State() override;

    PhysicsModule& module;
    Runtime& runtime;
    b2World world;
    std::vector<BodyLink*> links;   // in BodyLink::order
    std::vector<BodyLink*> bodies;  // the links of rigid bodies, in the same order
    std::vector<Collider2D*> colliders;
    // Links whose transform or a collider's was written since the last sync (BodyLink::queued).
    std::vector<BodyLink*> moved;
    uint64_t nextLinkOrder = 1;
    // The link whose own write-back is under way: its transform writes are no moves by the game.
    const BodyLink* writingBack = nullptr;
    // Set by MovePosition, cleared once the step has carried the moves out: most steps have none
    // and need not visit every body for them.
    bool movesAsked = false;
    // Pair nodes come from a pool and their point lists are kept for reuse: contacts that
    // begin and end as the character runs over a floor ask the heap for nothing.
    std::shared_ptr<BlockPool> pairPool = std::make_shared<BlockPool>();
    using PairMap = std::unordered_map<uint64_t, ContactPair, std::hash<uint64_t>, std::equal_to<uint64_t>,
                                       PoolAllocator<std::pair<const uint64_t, ContactPair>>>;
    PairMap pairs{0, std::hash<uint64_t>{}, std::equal_to<uint64_t>{},
                  PoolAllocator<std::pair<const uint64_t, ContactPair>>(pairPool)};
    std::vector<std::vector<ContactPoint2D>> sparePoints;
    // Filled by BeginContact during a step: few entries, cleared every step.
    std::vector<std::pair<uint64_t, Vec2>> beginVelocity;
    std::vector<const b2FixtureProxy*> overlapScratch;  // KinematicOverlaps: one body's candidates
    // The links of kinematic bodies, in `bodies` order, as of `kinematicGeneration`; a body that
    // enters or leaves the world or is given a new type bumps `bodiesGeneration`.
    std::vector<BodyLink*> kinematic;
    uint64_t bodiesGeneration = 1, kinematicGeneration = 0;
    // Bumped by every change Box2D's tree can see in a static entry: a body made, destroyed or
    // given a new type, a fixture made or destroyed, a static body moved.
    uint64_t staticGeneration = 1;
    std::vector<b2Body*> wakeScratch, wakeCheckScratch;  // debug builds check WakeAround with them
    // Registered colliders; nodes from the pair pool, so switching a collider allocates nothing.
    std::unordered_map<uint32_t, Collider2D*, std::hash<uint32_t>, std::equal_to<uint32_t>,
                       PoolAllocator<std::pair<const uint32_t, Collider2D*>>>
        byId{0, std::hash<uint32_t>{}, std::equal_to<uint32_t>{},
             PoolAllocator<std::pair<const uint32_t, Collider2D*>>(pairPool)};
    // The pairs touched in this step, in the order first touched. Map nodes do not move, and
    // only pairs left untouched are erased before the list is read.
    std::vector<std::pair<uint64_t, ContactPair*>> touchedOrder;
    std::vector<ContactEvent> queue;  // delivered in order; drained by Dispatch
    size_t queueHead = 0;
    std::vector<ContactPoint2D> eventPoints;
    std::vector<Component*> receivers;
    Collision2D collision;
    bool dispatching = false;
    // Bumped whenever objects or physics components may have been freed (teardown, scene loads),
    // so that a dispatch knows when its raw pointers need checking.
    uint64_t freedEpoch = 0;
    uint32_t nextId = 1;
    uint64_t nextSerial = 1;
    uint32_t step = 0;

    // Registration, from the components' lifecycle.
    void RegisterBody(Rigidbody2D& rb);
    void UnregisterBody(Rigidbody2D& rb, bool silent);
    void BodyDestroyed(Rigidbody2D& rb);
    void RegisterCollider(Collider2D& c);
    void UnregisterCollider(Collider2D& c, bool silent);
    // True when the object goes away with a whole scene (unload, shutdown): no callbacks then.
    bool Unloading(const GameObject& object) const;

    // Attachment of colliders to bodies.
    static Rigidbody2D* NearestBody(const GameObject& object);
    void Resolve(Collider2D& c);
    // KinematicOverlaps: how many entries (0, 1 or 2 for more) other than the kinematic body's
    // own that are not dynamic have boxes meeting `box`, sensors only if `sensorsOnly`; `only`
    // is the one when there is one.
    int CountNonDynamicNear(BodyLink& link, const b2AABB& box, bool sensorsOnly, const b2FixtureProxy*& only);
    void Attach(Collider2D& c, BodyLink& link);
    void Detach(Collider2D& c);
    void BuildFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void Rebuild(Collider2D& c);
    void ApplyMass(BodyLink& link);
    void ApplyBodyFields(Rigidbody2D& rb, bool force);
    void WakeAround(Collider2D& c);
    void WakeAround(BodyLink& link);
    // Links enter the world here (and start watching their transform) and leave through RemoveLink.
    void AddLink(BodyLink& link);
    void RemoveLink(BodyLink* link);
    void Queue(BodyLink& link);

    // The step.
    void SyncAll();
    void SyncLink(BodyLink& link, std::vector<Collider2D*>& reattach);
    void LeadBoxes(const BodyLink& link, b2Vec2 to, float angle);
    void PrepareMoves(float dt);
    void FinishMoves();
    void WriteBack();
    void SnapRestingVelocities();
    void CollectContacts();
    void Touch(Collider2D& x, Collider2D& y, b2Contact* contact);
    void KinematicOverlaps();
    void ListKinematic();  // fills `kinematic` afresh
    ContactEvent MakeEvent(ContactEvent::Kind kind, uint64_t key, const ContactPair& p, bool trigger);
    void Dispatch();
    // An event's pointers may be followed: nothing was freed since it was made, or its colliders
    // are still the registered ones (their bodies then read afresh).
    bool StillValid(ContactEvent& e) { return e.epoch == freedEpoch || Revalidate(e); }
    bool Revalidate(ContactEvent& e);
    void Deliver(ContactEvent& e);
    // wanted: the Component::ContactCallback the event calls.
    void DeliverSide(const ContactEvent& e, bool sideA, uint8_t wanted);
    // Drops the collider's pairs; unless silent, their exits are queued for FlushExits.
    void RemovePairs(Collider2D& c, bool silent);
    PairMap::iterator ErasePair(PairMap::iterator it);
    void FlushExits();

    // Queries.
    bool IsTouching(const Collider2D& x, const Collider2D& y) const;
    bool IsTouchingLayers(const Collider2D& c, int mask) const;
    bool TestPoint(const Collider2D& c, Vec2 p) const;

    void BeginContact(b2Contact* contact) override;
};

Collider2D* ColliderOf(b2Fixture* f);
// Appends the broad-phase entries of a fixture just created, one per shape child.
void FindProxies(const b2World& world, const b2Fixture& fixture, std::vector<const b2FixtureProxy*>& out);
uint64_t PairKey(uint32_t x, uint32_t y);
bool InLayerMask(const GameObject& o, int mask);

}  // namespace engine
