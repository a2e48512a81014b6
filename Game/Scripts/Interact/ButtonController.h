#pragma once
// A floor button: pressed while the character's body or a box stands in its trigger area,
// released when the last of them has left. `active` is read by the sequence puzzle and the
// code lock. Per-button tricks: a press quits the app, a press opens the game's store page, or
// a box on the button grows step by step and starts small again after its largest size.

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"

namespace fakeout {

class ButtonController : public engine::Component {
    ENGINE_COMPONENT(ButtonController)
public:
    // Played on every press and on release.
    engine::AudioClip audioClipSwitch;
    // Pressed; written only by the button.
    bool active = false;
    // The button's own state machine, taken at start; its bool "Active" shows the state.
    engine::Handle<engine::Animator> animator;
    // Every press quits the app.
    bool gameExitButtonActive = false;
    // Every press opens the game's page in the app store.
    bool googlePlayButtonActive = false;
    // A box on the button grows.
    bool boxScale = false;
    // The growth returns to minScale; only maxScale.x is compared.
    engine::Vec3 minScale{0.5f, 0.5f, 0.5f};
    engine::Vec3 maxScale{5, 5, 5};
    float scaleStep = 0.05f;
    float scaleInterval = 0.1f;

    ButtonController();
    static void DeclareMethods(engine::MethodTable<ButtonController>& m);
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Opens the store address (the app's prefix followed by its identifier); without a
    // prefix the platform refuses it and logs why.
    void OpenPlayStorePage();

    int pressingCount() const { return objectCount; }
    bool isGrowing() const { return scaleBoxLoopRoutine.IsRunning(); }

private:
    bool Counts(const engine::GameObject& object) const;
    void SetAnimatorActive(bool value);
    void PlaySwitch();
    void QuitGame();
    engine::Routine ScaleBoxLoop(engine::Handle<engine::GameObject> boxTransform);
    std::string playStoreURL() const;

    std::vector<std::string> allObject;
    // Entries minus exits; not clamped, so an unmatched exit can leave it below zero.
    int objectCount = 0;
    engine::RoutineHandle scaleBoxLoopRoutine;
    bool animatorMissingLogged = false;
};

}  // namespace fakeout
