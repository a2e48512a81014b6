/*
 * Checks the player's inputs against a listed sequence, one step at a time. Update compares the
 * current input state with the one saved on the previous frame, so a held input counts once. The
 * expected input advances currentStep, and another new input sets it back to 0; both show a sign.
 * After the last step TriggerAction reveals the hidden way and the count starts again from 0.
 */
#include "Interact/KeyCombination.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Global/Tags.h"
#include "Interact/PuzzleEffects.h"
#include "Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(KeyCombination);

const char* KeyCombination::Name(InputType type) {
    switch (type) {
        case InputType::Up:
            return "Up";
        case InputType::Right:
            return "Right";
        case InputType::Left:
            return "Left";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void KeyCombination::Fields(engine::FieldVisitor& f) {
    f("emptySprite", emptySprite);
    f("correctStepSprite", correctStepSprite);
    f("wrongStepSprite", wrongStepSprite);
    f("feedbackDuration", feedbackDuration);
    f("activeObject", activeObject);
    f("deactiveObject", deactiveObject);
    f("comboSequence", comboSequence);
}

void KeyCombination::Start() {
    const std::string where =
        "KeyCombination \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\"";
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    if (!spriteRenderer) log().Error(where + ": no SpriteRenderer on its object; no step signs are shown");
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    if (!playerInputs)
        log().Error(where +
                    ": no active object tagged \"PlayerInputs\" with a PlayerInputs; it never sees a step");
    SwitchOver(activeObject, true);
    SwitchOver(deactiveObject, false);
}

// Reads playerInputs without a check, so callers must test the handle first, as Update does. A
// move counts when it crosses the threshold: from 0 to 0.5 is a new right, staying at 0.5 is not,
// and a direct swing from -0.5 to 0.5 is a new right again.
bool KeyCombination::IsInputMatch(InputType expected) const {
    const PlayerInputs& in = *playerInputs;
    switch (expected) {
        case InputType::Up:
            return in.isKeyCombinationJump && !prevJumpPressed;
        case InputType::Right:
            return in.MoveInput() > kMoveThreshold && prevMoveInput <= kMoveThreshold;
        case InputType::Left:
            return in.MoveInput() < -kMoveThreshold && prevMoveInput >= -kMoveThreshold;
    }
    return false;
}

bool KeyCombination::DidAnyNewInputOccur() const {
    return IsInputMatch(InputType::Up) || IsInputMatch(InputType::Right) || IsInputMatch(InputType::Left);
}

void KeyCombination::Update() {
    const int count = static_cast<int>(comboSequence.size());
    // An empty sequence also stops here, since step 0 is already at count 0; otherwise the index
    // below would be out of range.
    if (!playerInputs || currentStep >= count) return;

    const InputType expected = comboSequence[static_cast<size_t>(currentStep)];
    // The expected input is tested first, so if it arrives in the same frame as another new input,
    // the step still counts as correct.
    if (IsInputMatch(expected)) {
        log().Info("Adım " + std::to_string(currentStep + 1) + ": " + Name(expected) + " doğru");
        ++currentStep;
        ShowFeedbackSprite(correctStepSprite);
        if (currentStep >= count) {
            log().Info("Tüm kombinasyon doğru!");
            TriggerAction();
            // Without this reset the check at the top would end every later Update; with it the
            // sequence can be entered again.
            currentStep = 0;
        }
    } else if (DidAnyNewInputOccur()) {
        // The wrong input is not taken as the first step of a new attempt.
        log().Info("Yanlış adım!");
        ShowFeedbackSprite(wrongStepSprite);
        currentStep = 0;
    }
    // Saved last, after the comparisons. Saving earlier would make the old and new states equal,
    // and no input would ever look new.
    prevJumpPressed = playerInputs->isKeyCombinationJump;
    prevMoveInput = playerInputs->MoveInput();
}

void KeyCombination::ShowFeedbackSprite(const engine::Sprite& sprite) {
    ShowStepSign(*this, feedbackRoutine, spriteRenderer, sprite, feedbackDuration, emptySprite);
}

void KeyCombination::TriggerAction() {
    RevealHidden(*this, spriteRenderer, activeObject, deactiveObject);
}

}  // namespace fakeout
