/*
 * Start writes both labels once and nothing here touches them afterwards; a label left unassigned
 * in the scene is skipped.
 */
#include "UI/HeartUI.h"

#include "Engine/Core/Reflection.h"
#include "Engine/UI/UI.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(HeartUI);

void HeartUI::Fields(engine::FieldVisitor& f) {
    f("healthText", healthText);
    f("timerText", timerText);
}

void HeartUI::Start() {
    if (healthText) {
        healthText->text = "∞";
        healthText->fontSize = 100;
    }
    if (timerText) timerText->text = "";
}

}  // namespace fakeout
