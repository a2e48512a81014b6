/*
 * Awake copies the stored code, or "en" when there is none, into the Text on its own object, if it
 * has one.
 */
#include "UI/LanguageButtonText.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Prefs.h"
#include "Engine/UI/UI.h"
#include "Global/PrefKeys.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LanguageButtonText);

void LanguageButtonText::Awake() {
    if (auto* t = gameObject()->GetComponent<engine::Text>())
        t->text = prefs().GetString(prefkeys::kLanguage, "en");
}

}  // namespace fakeout
