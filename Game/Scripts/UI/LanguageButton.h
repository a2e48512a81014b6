#pragma once
// One button of the language panel: tinted green when its language is the stored one; a
// press switches the game to its language and returns to the start page.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class Image;
}

namespace fakeout {

class LoaderController;

class LanguageButton : public engine::Component {
    ENGINE_COMPONENT(LanguageButton)
public:
    // The code of the language this button picks ("en", "tr", ...).
    std::string lang = "en";

    // The tint of the button of the language in use, and of the others.
    static constexpr engine::Color kCurrent{0, 1, 0, 1};
    static constexpr engine::Color kOther{1, 1, 1, 1};

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<LanguageButton>& m) {
        m("OnLanguageButton", &LanguageButton::OnLanguageButton);
    }
    void OnEnable() override;
    void Start() override;

    void OnLanguageButton();

private:
    void Tint();

    engine::Handle<engine::Image> image;
    engine::Handle<LoaderController> loaderController;
};

}  // namespace fakeout
