#pragma once
// Components the physics tests use to watch contacts and to move things the way game code does.

#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace physicstest {

// Records "TriggerEnter:<object>:<tag>" / "CollisionExit:<object>:<tag>" lines (stays are
// counted, not listed). The object of a trigger line is the other collider's; of a collision
// line, Collision2D::gameObject.
class PhysicsTestProbe : public engine::Component {
    ENGINE_COMPONENT(PhysicsTestProbe)
public:
    bool deactivateOnEnter = false;  // switches its own object off in its first enter
    bool disableColliderOnEnter = false;
    void Fields(engine::FieldVisitor& f) override {
        f("deactivateOnEnter", deactivateOnEnter)("disableColliderOnEnter", disableColliderOnEnter);
    }

    std::vector<std::string> lines;
    std::map<std::string, int> stays;  // per other object name
    std::vector<engine::Collision2D> collisionEnters;
    std::vector<engine::Collision2D> collisionExits;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Note("TriggerEnter", other.gameObject());
        React();
    }
    void OnTriggerStay2D(engine::Collider2D& other) override { ++stays[other.gameObject()->name()]; }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other.gameObject()); }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        Note("CollisionEnter", c.gameObject);
        collisionEnters.push_back(c);
        React();
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override { ++stays[c.gameObject->name()]; }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        Note("CollisionExit", c.gameObject);
        collisionExits.push_back(c);
    }

    int Count(const std::string& prefix) const;
    void Clear() {
        lines.clear();
        stays.clear();
        collisionEnters.clear();
        collisionExits.clear();
    }

private:
    void Note(const char* kind, const engine::GameObject* o) {
        lines.push_back(std::string(kind) + ":" + o->name() + ":" + o->tag());
    }
    void React() {
        if (disableColliderOnEnter)
            if (auto* c = gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
        if (deactivateOnEnter) gameObject()->SetActive(false);
    }
};

// Moves its transform by `velocity` every frame, as a tween or a level script would.
class PhysicsTestMover : public engine::Component {
    ENGINE_COMPONENT(PhysicsTestMover)
public:
    engine::Vec2 velocity{};
    void Fields(engine::FieldVisitor& f) override { f("velocity", velocity); }
    void Update() override { transform().Translate(engine::Vec3(velocity * time().deltaTime, 0)); }
};

// Drives its rigid body's horizontal speed every physics step, as the character's movement
// does, and keeps what it read back from the previous step.
class PhysicsTestPusher : public engine::Component {
    ENGINE_COMPONENT(PhysicsTestPusher)
public:
    float speed = 0;
    void Fields(engine::FieldVisitor& f) override { f("speed", speed); }
    std::vector<engine::Vec2> seen;
    void FixedUpdate() override {
        auto* rb = gameObject()->GetComponent<engine::Rigidbody2D>();
        if (!rb) return;
        seen.push_back(rb->velocity());
        rb->SetVelocity({speed, rb->velocity().y});
    }
};

// Hears only the end of a trigger contact and writes its label into a journal shared with
// others, so that a test sees who heard it and in which order.
class PhysicsTestExitListener : public engine::Component {
    ENGINE_COMPONENT(PhysicsTestExitListener)
public:
    std::string label;
    void Fields(engine::FieldVisitor& f) override { f("label", label); }
    std::vector<std::string>* journal = nullptr;
    void OnTriggerExit2D(engine::Collider2D& other) override {
        if (journal) journal->push_back(label + ":" + other.gameObject()->name());
    }
};

// Overrides nothing itself: it hears exits through the class it derives from.
class PhysicsTestDerivedExitListener : public PhysicsTestExitListener {
    ENGINE_COMPONENT(PhysicsTestDerivedExitListener)
};

}  // namespace physicstest
