/*
 * Toggles a lever on an interact press made while the character stands at it. The trigger
 * callbacks keep switchActive in step with the character coming and going and tell the shared
 * interact button; Update looks for a press only while that flag is set, and Toggle applies it.
 * Start looks up the button and the input component by tag, and both must exist for the lever to
 * work.
 */
#include "Interact/Switch.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"
#include "Player/PlayerInputs.h"
#include "UI/InteractButton.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Switch);

void Switch::Fields(engine::FieldVisitor& f) {
    f("audioClipSwitch", audioClipSwitch);
    f("active", active);
    f("switchActive", switchActive);
    f("animator", animator);
}

void Switch::Start() {
    interactButton.Reset(runtime().FindComponentWithTag<InteractButton>(tags::kInteractButton));
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
}

bool Switch::IsCharacterRoot(const engine::GameObject& o) {
    // The ground sensor and any other collider of the character do not count.
    return o.CompareTag(tags::kPlayer) && o.name() == "Player";
}

void Switch::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsCharacterRoot(*other.gameObject())) return;
    if (interactButton) interactButton->ButtonActive();
    // Set even when the button was not found, so Update still gets far enough to log the missing
    // object.
    switchActive = true;
}

void Switch::OnTriggerExit2D(engine::Collider2D& other) {
    if (!IsCharacterRoot(*other.gameObject())) return;
    if (interactButton) interactButton->ButtonPasive();
    switchActive = false;
}

bool Switch::ButtonShowing() const {
    // Only the button's own flag: a door or another lever that hid it took the press away.
    return interactButton && interactButton->button && interactButton->button->activeSelf();
}

void Switch::Update() {
    if (!switchActive) return;
    if (!playerInputs || !interactButton) {
        log().ErrorOnce(this, "Switch \"" + gameObject()->Path() + "\" in scene \"" +
                                  runtime().ActiveSceneName() +
                                  "\": no object tagged \"PlayerInputs\" or \"InteractButton\"; the lever "
                                  "cannot be used");
        return;
    }
    if (playerInputs->isInteractPressed && ButtonShowing()) Toggle();
}

// Dereferences playerInputs without a test: Update, its one caller, has already checked it.
void Switch::Toggle() {
    const bool on = !active;
    if (animator) animator->SetBool("Active", on);
    // Uses the press up; while the flag stayed set, every Update with the button showing would
    // toggle the lever again.
    playerInputs->isInteractPressed = false;
    active = on;
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(audioClipSwitch, nullptr, 1.0f);
}

}  // namespace fakeout
