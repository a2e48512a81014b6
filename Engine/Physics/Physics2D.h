#pragma once
// 2D physics on Box2D: the module that owns the world, steps it on the fixed step and
// dispatches contacts, plus the queries the game uses.
//
// Contact rules:
//  - trigger enter/stay/exit and collision enter/stay/exit, dispatched after each step with
//    the world unlocked (handlers may deactivate objects, switch body types, move bodies,
//    disable colliders, apply impulses);
//  - in a trigger callback the other party is the other collider; in a collision callback
//    Collision2D::gameObject is the object carrying the other party's rigid body (or the
//    other collider's own object when it has none);
//  - events go to the components of the collider's object and, when different, of its rigid
//    body's object; the receiver list is taken before any is called;
//  - an exit is reported when a collider is disabled, or its object deactivated or destroyed
//    (at that moment; inside a dispatch, after the events of that step); a scene being
//    unloaded, or the runtime shutting down, reports nothing;
//  - stay follows enter from the next step on, every step, sleeping bodies included;
//  - triggers meet everything but static-static pairs (kinematic bodies and other triggers
//    too); solid contacts need a dynamic body, as in Box2D;
//  - Collider2D::IsTouching / IsTouchingLayers read the same contact state as the callbacks
//    (as of the last step);
//  - a dynamic body touching something solid reads exactly 0 on every velocity component
//    below PhysicsModule::kRestSpeed, so "speed == 0" holds for a body at rest.

#include <memory>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Core/Runtime.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // nullptr: no hit
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
    Vec2 point{};
    Vec2 normal{};  // pointing from the other party towards this collider's body
};

struct Collision2D {
    GameObject* gameObject = nullptr;     // the other party's rigid body object (or collider object)
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other party's body, if any
    Vec2 relativeVelocity{};              // other party minus this side; on enter, before the impact
    std::vector<ContactPoint2D> contacts;
};

// Layer mask helpers: bit i is layer i.
constexpr int kAllLayers = ~0;
// What queries see unless told otherwise: every layer but "Ignore Raycast" (layer 2).
constexpr int kDefaultRaycastLayers = ~(1 << 2);

class PhysicsModule;

// Queries, reached through runtime.GetModule<PhysicsModule>() or Physics2D(runtime).
class PhysicsQueries {
public:
    virtual ~PhysicsQueries() = default;
    // First hit along the ray; distance 0 for a ray starting inside a collider. Triggers are hit.
    // A zero direction or distance tests the origin only. The normal of a start-inside hit is -direction.
    virtual RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                                 int layerMask = kDefaultRaycastLayers) = 0;
    // The collider at a world point (topmost by creation order), or nullptr.
    virtual Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers) = 0;
    virtual Vec2 gravity() const = 0;
    virtual void SetGravity(Vec2 g) = 0;
};

PhysicsQueries& Physics2D(Runtime& runtime);
int LayerMask(Runtime& runtime, const std::string& layerName);  // 1 << layer, 0 when unknown

}  // namespace engine
