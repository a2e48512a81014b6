/*
 * The stored language code is both read and written here. Tint compares it with lang to set the
 * colour and the keyboard focus each time the button is enabled. A press overwrites it, reloads
 * the texts and leaves for the start page.
 */
#include "UI/LanguageButton.h"

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"
#include "Global/LoaderController.h"
#include "Global/PrefKeys.h"
#include "Global/Tags.h"
#include "Localization/LanguageManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LanguageButton);

void LanguageButton::Fields(engine::FieldVisitor& f) {
    f("lang", lang);
}

void LanguageButton::Tint() {
    // Fetched here too, so that Tint does not depend on Start having run.
    image.Reset(gameObject()->GetComponent<engine::Image>());
    const bool current = prefs().GetString(prefkeys::kLanguage, "en") == lang;
    if (image) image->color = current ? kCurrent : kOther;
    // The keyboard focus opens the panel on the language in use.
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->defaultFocus = current;
}

void LanguageButton::OnEnable() {
    Tint();
}

void LanguageButton::Start() {
    loaderController.Reset(runtime().FindComponentWithTag<LoaderController>(tags::kLoaderController));
    image.Reset(gameObject()->GetComponent<engine::Image>());
}

void LanguageButton::OnLanguageButton() {
    // Stored before LoadLanguage, which is not told the language by argument.
    prefs().SetString(prefkeys::kLanguage, lang);
    if (LanguageManager::Instance) LanguageManager::Instance->LoadLanguage();
    if (loaderController) loaderController->LoadScene("StartPage");
}

}  // namespace fakeout
