#pragma once
// The physics module: owns the Box2D world, keeps bodies and transforms in step, runs the
// fixed step and dispatches contacts (rules in Physics2D.h).

#include <memory>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"

class b2World;

namespace engine {

class PhysicsModule : public Module, public PhysicsQueries {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // Velocity components (m/s, rad/s) below this read exactly 0 on a dynamic body that
    // touches something solid: solver noise must not look like motion to the game.
    static constexpr float kRestSpeed = 1e-3f;

    explicit PhysicsModule(Runtime& runtime);
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    void FixedStep(float dt) override;
    void OnSceneActivated(const std::string& name) override;
    void OnObjectDestroyed(GameObject& object) override;

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                         int layerMask = kDefaultRaycastLayers) override;
    Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers) override;
    Vec2 gravity() const override;
    void SetGravity(Vec2 g) override;

    // Pushes transform writes, field writes and reparenting into the world now (each step and
    // each query does this itself).
    void SyncTransforms();
    // The Box2D world, for benchmarks and tools; every body in it belongs to the module.
    b2World& world();
    Runtime& runtime() const { return runtime_; }

    struct State;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    Runtime& runtime_;
    std::unique_ptr<State> s_;
};

// Adds the physics module (Box2D world, fixed stepping, contact dispatch) to a runtime.
void InstallPhysics(Runtime& runtime);

}  // namespace engine
