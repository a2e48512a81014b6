#pragma once
// The input combination puzzle: a listed order of new inputs (a jump press, a new move right,
// a new move left) opens a hidden way. It reads the character's shared input state and never
// changes it. Signs and the hidden action work as in the button sequence puzzle.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Draw/Sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class PlayerInputs;

class KeyCombination : public engine::Component {
    ENGINE_COMPONENT(KeyCombination)
public:
    enum class InputType { Up = 0, Right = 1, Left = 2 };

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
    // The input steps in order.
    std::vector<InputType> comboSequence;

    // Move values beyond these count as a move (single precision, as compared).
    static constexpr float kMoveThreshold = 0.01f;

    static const char* Name(InputType type);
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    // Correct steps taken in this attempt.
    int Step() const { return currentStep; }

private:
    void ShowFeedbackSprite(const engine::Sprite& sprite);
    void TriggerAction();
    bool IsInputMatch(InputType expected) const;
    bool DidAnyNewInputOccur() const;

    engine::RoutineHandle feedbackRoutine;
    int currentStep = 0;
    engine::Handle<PlayerInputs> playerInputs;
    // The input state as it was at the end of the previous frame, for the edges.
    bool prevJumpPressed = false;
    float prevMoveInput = 0;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace fakeout

namespace engine {
template <>
struct EnumNames<fakeout::KeyCombination::InputType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Up", "Right", "Left"};
        return n;
    }
};
}  // namespace engine
