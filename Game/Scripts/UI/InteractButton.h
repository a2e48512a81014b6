#pragma once
// Owns the visibility of the on-screen interact button: hidden when a level begins, shown
// by doors and levers while the character stands in their trigger area.

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

class InteractButton : public engine::Component {
    ENGINE_COMPONENT(InteractButton)
public:
    engine::Handle<engine::GameObject> button;

    void Fields(engine::FieldVisitor& f) override { f("button", button); }
    void Start() override { ButtonPasive(); }

    void ButtonActive() {
        if (button) button->SetActive(true);
    }
    void ButtonPasive() {
        if (button) button->SetActive(false);
    }
};

}  // namespace fakeout
