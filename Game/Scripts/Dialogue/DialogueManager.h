#pragma once
// The scene's dialogue box. Plays one dialogue at a time: stops the game clock and the
// character, types each line in real time with a typing sound and a talking face, and waits
// for the box's one button to complete the line or move on. After the last line the game
// resumes and the dialogue's end action runs.

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Game/Scripts/Dialogue/DialogueData.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace fakeout {

class LoaderController;
class PlayerGlobalController;

class DialogueManager : public engine::Component {
    ENGINE_COMPONENT(DialogueManager)
public:
    // The typing sound of a normal and of an angry dialogue, played at every typed unit.
    engine::AudioClip normalSound;
    engine::AudioClip angrySound;
    // The label the lines are typed into.
    engine::Handle<engine::Text> dialogueText;
    // Active while a dialogue runs; the scene keeps it inactive until then.
    engine::Handle<engine::GameObject> dialogueBox;
    // The box's one button: completes the line being typed, or moves on.
    engine::Handle<engine::Button> skipButton;
    // The talking face. Runs on real time (UnscaledTime), since the game clock stands still while it talks.
    engine::Handle<engine::Animator> faceAnimation;
    // The running dialogue, kept after the box closes.
    engine::Handle<DialogueData> currentDialogueData;

    // Time between two typed UTF-16 units, in real seconds.
    static constexpr float kTypingStep = 0.03f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    // Enter, Space, E and the controller's south button do what the box's button does.
    void Update() override;

    // Opens the box on the dialogue's first line; replaces a dialogue that is still open,
    // whose end action then never runs.
    void StartDialogue(DialogueData& data);

    // For the scene's other objects and tests: the state of the box.
    bool IsOpen() const { return open; }
    bool Typing() const { return isTyping; }
    int LineIndex() const { return currentLine; }

private:
    void ShowNextLine();
    void EndDialogue();
    void RunEndAction(DialogueData& data);
    engine::Routine TypeText(std::string text);
    void SkipOrNext();
    void PlayTalkingAnimation(DialogueData::DialogueType type);
    void PlayIdleAnimation(DialogueData::IdleState state);
    void SetLabel(const std::string& text);
    void ReportMissing();

    int currentLine = 0;
    std::string currentText;
    engine::RoutineHandle typingRoutine;
    bool isTyping = false;
    engine::Handle<DialogueData> _data;
    engine::Handle<PlayerGlobalController> playerGlobalController;
    engine::Handle<LoaderController> loaderController;
    // A click on a closed box (a stray call) must not run an end action again.
    bool open = false;
};

}  // namespace fakeout
