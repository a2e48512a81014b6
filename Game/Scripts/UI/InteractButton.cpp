/*
 * Start hides the button, and ButtonActive and ButtonPasive then switch that same object; with
 * none assigned, all of them do nothing.
 */
#include "UI/InteractButton.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(InteractButton);

void InteractButton::Fields(engine::FieldVisitor& f) {
    f("button", button);
}

void InteractButton::Start() {
    ButtonPasive();
}

void InteractButton::ButtonActive() {
    if (button) button->SetActive(true);
}

void InteractButton::ButtonPasive() {
    if (button) button->SetActive(false);
}

}  // namespace fakeout
