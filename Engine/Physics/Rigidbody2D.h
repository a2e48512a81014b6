#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };
template <>
struct EnumNames<BodyType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Dynamic", "Kinematic", "Static"};
        return n;
    }
};

enum class ForceMode2D { Force, Impulse };

// A Box2D body for its object; colliders on the object and its children (down to the next
// body) attach to it. Velocity writes are readable at once. Once it is in the world, its fields
// change through the setters: physics does not look at the fields every step.
class Rigidbody2D : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool interpolate = false;

    void Fields(FieldVisitor& f) override;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    void SetBodyType(BodyType t);
    void SetGravityScale(float g);
    void SetMass(float m);
    void SetFreezeRotation(bool f);
    void SetLinearDrag(float d);
    void SetAngularDrag(float d);
    // Force: applied over the next step (N). Impulse: changes the velocity at once by impulse / mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves through the next step (a kinematic body carries what it pushes); a static body jumps.
    void MovePosition(Vec2 p);
    Vec2 position() const;
    float rotation() const;  // degrees
    // Teleports the body (and its transform) at once.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);
    // Asleep: at rest long enough that the world stopped simulating it (velocity is exactly 0).
    bool IsAwake() const;
    void WakeUp();
    // Implementation hook, owned by the physics module.
    struct Impl;
    Impl* impl() const { return impl_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Rigidbody2D();  // out of line, like the destructor: Impl is complete only in the physics sources
    ~Rigidbody2D() override;

private:
    friend class PhysicsModule;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
