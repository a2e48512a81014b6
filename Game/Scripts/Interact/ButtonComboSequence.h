#pragma once
// The button sequence puzzle: floor buttons pressed in the listed order open a hidden way.
// A sign on the puzzle's own object shows each correct or wrong step for a moment; a wrong
// step starts over; the whole sequence hides the sign and switches the two linked objects.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Draw/Sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class ButtonController;

class ButtonComboSequence : public engine::Component {
    ENGINE_COMPONENT(ButtonComboSequence)
public:
    // The floor buttons in the order in which they must be pressed.
    std::vector<engine::Handle<ButtonController>> comboSequence;
    // The sign's picture while no step shows.
    engine::Sprite emptySprite;
    // The sign's picture after a correct step.
    engine::Sprite correctStepSprite;
    // The sign's picture after a wrong step.
    engine::Sprite wrongStepSprite;
    // How long a step's sign shows, in seconds of game time.
    float feedbackDuration = 0.5f;
    // Switched on until the puzzle is solved, then off.
    engine::Handle<engine::GameObject> activeObject;
    // Switched off until the puzzle is solved, then on.
    engine::Handle<engine::GameObject> deactiveObject;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    // Correct steps taken in this attempt.
    int Step() const { return currentStep; }

private:
    void ShowFeedbackSprite(const engine::Sprite& sprite);
    void TriggerAction();
    void ResetCombo();
    bool IsUsed(const ButtonController* button) const;

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    int currentStep = 0;
    engine::RoutineHandle feedbackRoutine;
    // The buttons already taken in this attempt (each at most once).
    std::vector<engine::Handle<ButtonController>> usedButtons;
};

}  // namespace fakeout
