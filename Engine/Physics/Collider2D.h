#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace engine {

class Rigidbody2D;

// A collider's shape in its own space (offset applied, before its transform): what the physics
// module builds Box2D fixtures from, and compares every step to notice field writes.
struct ColliderGeometry {
    enum class Kind { Box, Circle, Capsule, Polygon, Chain };
    Kind kind = Kind::Box;
    Vec2 offset{};
    Vec2 size{};               // box, capsule
    float radius = 0;          // circle radius; box edge radius
    std::vector<Vec2> points;  // polygon, chain
    bool loop = false;         // chain
    bool operator==(const ColliderGeometry&) const = default;
};

// Base of the shapes. Attaches to the rigid body of its nearest ancestor; without one it is
// static and follows its object's transform when code or a tween moves it. Once enabled, its
// fields change through the setters: physics does not look at the fields every step.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0;

    void Fields(FieldVisitor& f) override;
    Rigidbody2D* attachedRigidbody() const;
    void SetTrigger(bool t);
    void SetOffset(Vec2 o);
    void SetFriction(float f);
    void SetBounciness(float b);
    // True while this collider touches the other (contact or overlap), as of the last physics step.
    bool IsTouching(const Collider2D& other) const;
    // True while it touches any collider whose object's layer is in the mask (bit i: layer i).
    bool IsTouchingLayers(int layerMask = ~0) const;
    bool OverlapPoint(Vec2 worldPoint) const;
    virtual void Geometry(ColliderGeometry& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    Collider2D();  // out of line, like the destructor: Impl is complete only in the physics sources
    ~Collider2D() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    // Rebuilds the Box2D fixtures after a shape change.
    void ShapeChanged();

private:
    friend class PhysicsModule;
    std::unique_ptr<Impl> impl_;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    float edgeRadius = 0;
    void Fields(FieldVisitor& f) override;
    void SetSize(Vec2 s);
    void Geometry(ColliderGeometry& out) const override;
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    void Fields(FieldVisitor& f) override;
    // Changes the radius in place: no spurious exit and re-entry.
    void SetRadius(float r);
    void Geometry(ColliderGeometry& out) const override;
};

class CapsuleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CapsuleCollider2D)
public:
    Vec2 size{0.5f, 1};
    void Fields(FieldVisitor& f) override;
    void SetSize(Vec2 s);
    void Geometry(ColliderGeometry& out) const override;
};

class PolygonCollider2D : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vec2> points;  // convex, counter-clockwise, at most 8
    void Fields(FieldVisitor& f) override;
    void SetPoints(std::vector<Vec2> p);
    void Geometry(ColliderGeometry& out) const override;
};

// A chain of segments for terrain (open unless loop is set).
class EdgeCollider2D : public Collider2D {
    ENGINE_COMPONENT(EdgeCollider2D)
public:
    std::vector<Vec2> points;
    bool loop = false;
    void Fields(FieldVisitor& f) override;
    void SetPoints(std::vector<Vec2> p);
    void Geometry(ColliderGeometry& out) const override;
};

}  // namespace engine
