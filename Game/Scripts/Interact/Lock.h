#pragma once
// A lock (its object tagged "Lock", with a collider and a sprite renderer). A key that reaches
// it switches its collider and sprite off and opens it for the rest of the scene; 0.1 s later
// the two linked objects flip their animation bool "Active": activeObject on, deactiveObject off.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Animator;
}  // namespace engine

namespace fakeout {

class Lock : public engine::Component {
    ENGINE_COMPONENT(Lock)
public:
    // Open; set by the key that reaches the lock, never cleared.
    bool active = false;
    // Its "Active" is false at start and true once the lock is open.
    engine::Handle<engine::GameObject> activeObject;
    // Its "Active" is true at start and false once the lock is open.
    engine::Handle<engine::GameObject> deactiveObject;
    // Kept for the scene data; the lock itself does not use it.
    engine::Handle<engine::Animator> animator;

    // Game seconds between the key's arrival and the linked objects' switch.
    static constexpr float kFinishDelay = 0.1f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    // Waits kFinishDelay of game time, then switches the linked objects to the open look.
    engine::Routine TimeFinishDelay();

private:
    void SetActiveBool(const engine::Handle<engine::GameObject>& target, bool value);
};

}  // namespace fakeout
