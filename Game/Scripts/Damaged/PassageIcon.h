#pragma once
// A passage marker: the wrong passage springs its hidden spikes when the character walks in, and
// they stay up for the rest of the scene. The right passage does nothing.

#include "Engine/Core/Component.h"

namespace fakeout {

class PassageIcon : public engine::Component {
    ENGINE_COMPONENT(PassageIcon)
public:
    // This is the right passage.
    bool isTrue = false;
    // The spikes that spring up, hidden at start.
    engine::Handle<engine::GameObject> spikes;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace fakeout
