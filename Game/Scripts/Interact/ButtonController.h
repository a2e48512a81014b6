#pragma once
// A floor button: pressed while the character's body or a box stands in its trigger area,
// released when the last of them has left. `active` is read by the sequence puzzle and the
// code lock. Per-button tricks: a press quits the app, a press opens the game's store page, or
// a box on the button grows step by step and starts small again after its largest size.

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Animator;
}  // namespace engine

namespace fakeout {

class ButtonController : public engine::Component {
    ENGINE_COMPONENT(ButtonController)
public:
    // Played on every press and on release.
    engine::AudioClip audioClipSwitch;
    // Pressed; written only by the button, read by the puzzles.
    bool active = false;
    // Every press quits the app.
    bool gameExitButtonActive = false;
    // Every press opens the game's page in the app store.
    bool googlePlayButtonActive = false;
    // A box on the button grows.
    bool boxScale = false;
    // The local scale a grown box starts again from.
    engine::Vec3 minScale{0.5f, 0.5f, 0.5f};
    // The local scale at which a box starts small again; only x is compared.
    engine::Vec3 maxScale{5, 5, 5};
    // Added to each axis of the box's local scale at every growth step.
    float scaleStep = 0.05f;
    // Seconds of game time between growth steps.
    float scaleInterval = 0.1f;

    static void DeclareMethods(engine::MethodTable<ButtonController>& m);
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Opens the store address (the app's prefix followed by its identifier); without a
    // prefix the platform refuses it and logs why.
    void OpenPlayStorePage();

    int PressingCount() const { return objectCount; }
    bool IsGrowing() const { return scaleBoxLoopRoutine.IsRunning(); }

private:
    // The character's body and boxes press the button.
    bool Counts(const engine::GameObject& object) const;
    void SetAnimatorActive(bool value);
    void PlaySwitch();
    void QuitGame();
    engine::Routine ScaleBoxLoop(engine::Handle<engine::GameObject> boxTransform);
    std::string PlayStoreUrl() const;

    // The button's own state machine, taken at start; its bool "Active" shows the state.
    engine::Handle<engine::Animator> animator;
    // Entries minus exits; not clamped, so an unmatched exit can leave it below zero.
    int objectCount = 0;
    engine::RoutineHandle scaleBoxLoopRoutine;
};

}  // namespace fakeout
