#pragma once
// A trigger area that sends the character entering it up to the height of the level's
// "TopLimit" marker at the same x, with its vertical speed capped at kMaxVerticalSpeed:
// a fall into it comes out at the top of the level.

#include "Engine/Core/Component.h"

namespace fakeout {

class DownUpPortal : public engine::Component {
    ENGINE_COMPONENT(DownUpPortal)
public:
    // The fastest the character leaves the portal up or down, in units per second.
    static constexpr float kMaxVerticalSpeed = 5;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace fakeout
