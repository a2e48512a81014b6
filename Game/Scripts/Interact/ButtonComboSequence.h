#pragma once
// The button sequence puzzle: floor buttons pressed in the listed order open a hidden way.
// A sign on the puzzle's own object shows each correct or wrong step for a moment; a wrong
// step starts over; the whole sequence hides the sign and switches the two linked objects.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Render/Renderers.h"
#include "Engine/Render/Sprite.h"

namespace fakeout {

class ButtonController;

// The switch-over rule of the level puzzles: a linked object with an animation state machine
// gets its bool "Active" set to the value, any other object is switched on or off itself.
// An absent or destroyed object is left alone.
void SwitchOver(const engine::Handle<engine::GameObject>& object, bool value);

// What both sequence puzzles share. The step feedback: the sign shows `sprite` for `seconds` of
// game time, then `after`.
engine::Routine ShowSignFor(engine::Handle<engine::SpriteRenderer> sign, engine::Sprite sprite, float seconds,
                            engine::Sprite after);
// A solved sequence: its sign goes off for good and the linked objects switch over.
void RevealHidden(engine::Component& puzzle, const engine::Handle<engine::SpriteRenderer>& sign,
                  const engine::Handle<engine::GameObject>& activeObject,
                  const engine::Handle<engine::GameObject>& deactiveObject);

class ButtonComboSequence : public engine::Component {
    ENGINE_COMPONENT(ButtonComboSequence)
public:
    // The buttons in the order in which they must be pressed.
    std::vector<engine::Handle<ButtonController>> comboSequence;
    // Signs: none showing, after a correct step, after a wrong step.
    engine::Sprite emptySprite;
    engine::Sprite correctStepSprite;
    engine::Sprite wrongStepSprite;
    // Game seconds that a step's sign shows.
    float feedbackDuration = 0.5f;
    // On until the puzzle is solved, then off; and the other way round.
    engine::Handle<engine::GameObject> activeObject;
    engine::Handle<engine::GameObject> deactiveObject;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    int step() const { return currentStep; }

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
