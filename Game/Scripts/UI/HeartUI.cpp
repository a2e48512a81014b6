/*
 * Writes both texts once in Start, skipping either handle that is unset.
 */
#include "UI/HeartUI.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(HeartUI);

void HeartUI::Start() {
    if (healthText) {
        healthText->text = "∞";
        healthText->fontSize = 100;
    }
    if (timerText) timerText->text = "";
}

}  // namespace fakeout
