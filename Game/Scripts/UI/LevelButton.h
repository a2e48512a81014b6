#pragma once
// One button of the level list; loads its level when pressed.

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"

namespace fakeout {

class LoaderController;

class LevelButton : public engine::Component {
    ENGINE_COMPONENT(LevelButton)
public:
    // The click sound of a press.
    engine::AudioClip audioClip;
    // The scene the button opens; the level list sets it on each copy.
    std::string levelName;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<LevelButton>& m) {
        m("OnLevelOpen", &LevelButton::OnLevelOpen);
    }

    void OnLevelOpen();

private:
    engine::Handle<LoaderController> loaderController;
};

// "001", "012", "123", "1000": at least three digits, zero-padded.
std::string ThreeDigits(int number);

}  // namespace fakeout
