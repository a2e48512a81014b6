#pragma once
// The turn-around sensor of the auto-run: touching a wall tagged "Ground" raises one flag that
// the auto-running character consumes on its next frame to run the other way.

#include "Engine/Core/Component.h"

namespace fakeout {

class ForwardController : public engine::Component {
    ENGINE_COMPONENT(ForwardController)
public:
    // One flag for the whole run of the app: a scene load does not reset it, so a flag left
    // raised turns the next auto-running character around on its first frame.
    static inline bool forwardActive = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
};

}  // namespace fakeout
