#pragma once
// Owns the visibility of the on-screen interact button: hidden when a level begins, shown
// by doors and levers while the character stands in their trigger area.

#include "Engine/Core/Component.h"

namespace fakeout {

class InteractButton : public engine::Component {
    ENGINE_COMPONENT(InteractButton)
public:
    // The button's object, switched on and off.
    engine::Handle<engine::GameObject> button;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    void ButtonActive();
    void ButtonPasive();
};

}  // namespace fakeout
