/*
 * Copies the stored language code into its own text, defaulting to "en".
 */
#include "UI/LanguageButtonText.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LanguageButtonText);

void LanguageButtonText::Awake() {
    if (auto* t = gameObject()->GetComponent<engine::Text>()) t->text = prefs().GetString("Language", "en");
}

}  // namespace fakeout
