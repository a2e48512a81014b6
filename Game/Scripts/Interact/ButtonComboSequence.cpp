/*
 * Polls the listed floor buttons each frame and compares the first newly pressed one with the step
 * that is due. A match marks the button as used and moves on; a mismatch clears the attempt. Start
 * puts the two linked objects in their unsolved state, and the last correct step triggers the
 * reveal and then clears the attempt too.
 */
#include "Interact/ButtonComboSequence.h"

#include <algorithm>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Interact/ButtonController.h"
#include "Interact/PuzzleEffects.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ButtonComboSequence);

void ButtonComboSequence::Fields(engine::FieldVisitor& f) {
    f("comboSequence", comboSequence);
    f("emptySprite", emptySprite);
    f("correctStepSprite", correctStepSprite);
    f("wrongStepSprite", wrongStepSprite);
    f("feedbackDuration", feedbackDuration);
    f("activeObject", activeObject);
    f("deactiveObject", deactiveObject);
}

void ButtonComboSequence::Start() {
    const std::string where = "ButtonComboSequence \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\"";
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    if (!spriteRenderer) log().Error(where + ": no SpriteRenderer on its object; no step signs are shown");
    for (size_t i = 0; i < comboSequence.size(); ++i)
        if (!comboSequence[i])
            log().Error(where + ": comboSequence[" + std::to_string(i) +
                        "] names no floor button; that step can never be taken");
    SwitchOver(activeObject, true);
    SwitchOver(deactiveObject, false);
}

bool ButtonComboSequence::IsUsed(const ButtonController* button) const {
    // Destroyed buttons left in the list read as null and match nothing, since Update passes only
    // live buttons.
    return std::any_of(usedButtons.begin(), usedButtons.end(),
                       [&](const auto& u) { return u.Get() == button; });
}

void ButtonComboSequence::Update() {
    const int count = static_cast<int>(comboSequence.size());
    // An empty list stops here each frame, so it never counts as solved. A finished sequence does
    // not stop here, because ResetCombo has already put the step back to 0.
    if (currentStep >= count) return;

    // At most one entry a frame: the first pressed button of the list not yet taken.
    int pressed = -1;
    // Skipping used buttons lets earlier ones stay held down: with A, B, C and A still pressed,
    // the scan passes A and finds B at index 1, which matches step 1. It also means that a button
    // must not be listed twice, as its second place could not be reached. Two buttons pressed in
    // the same frame are taken in list order, one per frame.
    for (int i = 0; i < count; ++i) {
        ButtonController* b = comboSequence[static_cast<size_t>(i)].Get();
        if (b && b->active && !IsUsed(b)) {
            pressed = i;
            break;
        }
    }
    if (pressed < 0) return;

    // Both are indexes into the list: pressing C (2) when B (1) is due is a wrong step.
    if (pressed != currentStep) {
        log().Info("Yanlış buton!");
        ShowFeedbackSprite(wrongStepSprite);
        ResetCombo();
        return;
    }
    log().Info("Adım " + std::to_string(pressed + 1) + ": Doğru buton");
    usedButtons.push_back(comboSequence[static_cast<size_t>(pressed)]);
    ++currentStep;
    ShowFeedbackSprite(correctStepSprite);
    if (currentStep >= count) {
        log().Info("Tüm buton sıralaması doğru!");
        TriggerAction();
        ResetCombo();
    }
}

// The step and the used list must be cleared together; a button left in the list would be skipped
// in the next attempt.
void ButtonComboSequence::ResetCombo() {
    currentStep = 0;
    usedButtons.clear();
}

void ButtonComboSequence::ShowFeedbackSprite(const engine::Sprite& sprite) {
    ShowStepSign(*this, feedbackRoutine, spriteRenderer, sprite, feedbackDuration, emptySprite);
}

void ButtonComboSequence::TriggerAction() {
    RevealHidden(*this, spriteRenderer, activeObject, deactiveObject);
}

}  // namespace fakeout
