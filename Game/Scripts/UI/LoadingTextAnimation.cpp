/*
 * Start fetches the translated word once, and Update rebuilds the whole label from it at each
 * step, so dots never pile up.
 */
#include "UI/LoadingTextAnimation.h"

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"
#include "Localization/LanguageManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LoadingTextAnimation);

void LoadingTextAnimation::Fields(engine::FieldVisitor& f) {
    f("loadingText", loadingText);
    f("animationSpeed", animationSpeed);
}

void LoadingTextAnimation::Start() {
    baseText = LanguageManager::Instance ? LanguageManager::Instance->GetText("loading") : "#loading#";
    if (!loadingText) {
        missingLabel_ = true;
        log().Error("LoadingTextAnimation: the text component is not assigned");
        return;
    }
    loadingText->text = baseText;
}

void LoadingTextAnimation::Update() {
    if (missingLabel_ || !loadingText) return;
    timer += time().deltaTime;
    if (timer >= animationSpeed) {
        // Set to zero rather than reduced by the interval, so one long frame adds a single step.
        timer = 0;
        // Runs 1, 2, 3, 0, about two seconds a round at the default speed.
        dotCount_ = (dotCount_ + 1) % 4;
        loadingText->text = baseText + std::string(static_cast<size_t>(dotCount_), '.');
    }
}

}  // namespace fakeout
