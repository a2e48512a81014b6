#pragma once
// Turns its object's gravity upside down when the object starts, so that it falls upward.

#include "Engine/Core/Component.h"

namespace fakeout {

class ReverseGravity : public engine::Component {
    ENGINE_COMPONENT(ReverseGravity)
public:
    // Off, the component does nothing.
    bool reverseGravity = false;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
};

}  // namespace fakeout
