#include "UI/LanguageButton.h"

#include "Global/LoaderController.h"
#include "Localization/LanguageManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LanguageButton);

void LanguageButton::Tint() {
    image.Reset(gameObject()->GetComponent<engine::Image>());
    const bool current = prefs().GetString("Language", "en") == lang;
    if (image) image->color = current ? kCurrent : kOther;
    // The keyboard focus opens the panel on the language in use.
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->defaultFocus = current;
}

void LanguageButton::OnEnable() {
    Tint();
}

void LanguageButton::Start() {
    if (auto* o = runtime().FindWithTag("LoaderController"))
        loaderController.Reset(o->GetComponent<LoaderController>());
    image.Reset(gameObject()->GetComponent<engine::Image>());
}

void LanguageButton::OnLanguageButton() {
    prefs().SetString("Language", lang);
    if (LanguageManager::Instance) LanguageManager::Instance->LoadLanguage();
    if (loaderController) loaderController->LoadScene("StartPage");
}

}  // namespace fakeout
