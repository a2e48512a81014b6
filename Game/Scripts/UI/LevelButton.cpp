/*
 * A press plays the click, asks for the pulse and hands levelName to the loader. ThreeDigits
 * stands apart from the class because the level list and the level number display use it too.
 */
#include "UI/LevelButton.h"

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Global/LoaderController.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"
#include "UI/CanvasInputController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LevelButton);

void LevelButton::Fields(engine::FieldVisitor& f) {
    f("audioClip", audioClip);
    f("levelName", levelName);
}

// The sign is set aside so that the padding counts digits only: 7 gives "007", -7 gives "-007" and
// 1000 is left as it is.
std::string ThreeDigits(int number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

void LevelButton::OnLevelOpen() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(audioClip, nullptr, 1.0f);
    PressVibrate(*this);
    // Looked up at each press: the loader is long-lived, the button is not.
    if (auto* o = runtime().FindWithTag(tags::kLoaderController))
        loaderController.Reset(o->GetComponent<LoaderController>());
    if (loaderController)
        loaderController->LoadScene(levelName);
    else
        log().Error("LevelButton: no object tagged \"LoaderController\"; cannot open \"" + levelName + "\"");
}

}  // namespace fakeout
