/*
 * Opens the level named in levelName when pressed, after a sound and a vibration, and logs an
 * error if there is no loader.
 */
#include "UI/LevelButton.h"

#include "Global/LoaderController.h"
#include "Global/SoundManager.h"
#include "UI/CanvasInputController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LevelButton);

// Pads the digits and adds the sign afterwards: 7 gives "007", -7 gives "-007", and 1234 stays
// whole.
std::string ThreeDigits(int number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

void LevelButton::OnLevelOpen() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(audioClip, nullptr, 1.0f);
    PressVibrate(*this);
    // Looked up at each press: the loader is long-lived, the button is not.
    if (auto* o = runtime().FindWithTag("LoaderController"))
        loaderController.Reset(o->GetComponent<LoaderController>());
    if (loaderController)
        loaderController->LoadScene(levelName);
    else
        log().Error("LevelButton: no object tagged \"LoaderController\"; cannot open \"" + levelName + "\"");
}

}  // namespace fakeout
