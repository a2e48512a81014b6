/*
 * Runs a dialogue from StartDialogue to its end action. ShowNextLine starts the typing routine for
 * the current line, and SkipOrNext, reached from the button or the keys, either completes that
 * line or advances the index. Once the index passes the last line, the box closes, the clock and
 * the character resume, and the end action runs. The open and isTyping flags decide what a press
 * means, so each path that stops typing has to keep them right.
 */
#include "Game/Scripts/Dialogue/DialogueManager.h"

#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Global/LoaderController.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerGlobalController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DialogueManager);

namespace {

// Bytes of the well-formed UTF-8 sequence that starts at `pos`; 1 for a byte that starts
// none, so that broken text still advances and is shown as it is.
size_t SequenceLength(const std::string& s, size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms of
    // ASCII, so all of these reach the last branch and count as one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 1;
    }
    // A sequence cut off by the end of the text counts byte by byte, which also keeps the loop
    // below inside the string.
    if (pos + length > s.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // Only the second byte has a narrowed range: E0 80 80 fails here because 0x80 is below
        // 0xA0.
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 1;
    }
    return length;
}

}  // namespace

void DialogueManager::Fields(engine::FieldVisitor& f) {
    f("normalSound", normalSound);
    f("angrySound", angrySound);
    f("dialogueText", dialogueText);
    f("dialogueBox", dialogueBox);
    f("skipButton", skipButton);
    f("faceAnimation", faceAnimation);
    f("currentDialogueData", currentDialogueData);
}

void DialogueManager::Start() {
    // Either lookup may find nothing. Without the player's controller the character is not
    // disabled, and without the loader the end actions that change the scene only log an error.
    loaderController.Reset(runtime().FindComponentWithTag<LoaderController>(tags::kLoaderController));
    playerGlobalController.Reset(runtime().FindComponentWithTag<PlayerGlobalController>(tags::kPlayer));
    if (skipButton) {
        // The button may outlive this component within the frame of a scene change.
        engine::Handle<DialogueManager> self(this);
        skipButton->onClick.AddListener([self](const engine::EventArgs&) {
            if (DialogueManager* manager = self.Get()) manager->SkipOrNext();
        });
    }
    ReportMissing();
}

void DialogueManager::Update() {
    if (!open) return;
    engine::InputState& in = engine::Input(runtime());
    // Both sources feed one flag, so pressing several keys in the same frame still advances only
    // one step.
    bool key = in.GetUiCommandDown(engine::UiCommand::Submit);
    key = key || engine::LetterKeyDown(runtime(), 'e');
    if (key) SkipOrNext();
}

// Gathers all unset references into one log entry. Their uses check the handle first, so a missing
// button, for example, still leaves the keys working.
void DialogueManager::ReportMissing() {
    std::vector<std::string> missing;
    if (!dialogueText) missing.emplace_back("dialogueText");
    if (!dialogueBox) missing.emplace_back("dialogueBox");
    if (!skipButton) missing.emplace_back("skipButton");
    if (!faceAnimation) missing.emplace_back("faceAnimation");
    if (missing.empty()) return;
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
    log().Error("DialogueManager on \"" + gameObject()->Path() + "\" in scene \"" +
                runtime().ActiveSceneName() + "\": not set: " + list + "; dialogues play without them");
}

void DialogueManager::StartDialogue(DialogueData& data) {
    // With the game clock at zero, the typing routine has to wait in real seconds.
    runtime().SetTimeScale(0);
    if (playerGlobalController) playerGlobalController->SetEnabled(false);
    // Both handles must name the same dialogue: _data picks the typing sound and speaking trigger,
    // currentDialogueData gives the lines, the idle expression and the end action.
    _data.Reset(&data);
    currentDialogueData.Reset(&data);
    currentLine = 0;
    open = true;
    if (dialogueBox) dialogueBox->SetActive(true);
    // A dialogue without lines closes again within this call and goes straight to its end action.
    ShowNextLine();
}

void DialogueManager::ShowNextLine() {
    DialogueData* data = currentDialogueData.Get();
    if (data && currentLine >= 0 && currentLine < static_cast<int>(data->lines.size())) {
        currentText = data->lines[static_cast<size_t>(currentLine)];
        // A replaced dialogue may still be typing; two routines would write to the label in turn.
        StopRoutine(typingRoutine);
        typingRoutine = StartRoutine(TypeText(currentText));
        return;
    }
    // Closing comes first, so that a dialogue started by an object waking up in the end action
    // keeps its open box and stopped clock. If the dialogue's component is gone, the box closes
    // without an end action.
    EndDialogue();
    if (data) RunEndAction(*data);
}

void DialogueManager::EndDialogue() {
    runtime().SetTimeScale(1);
    if (playerGlobalController) playerGlobalController->SetEnabled(true);
    if (dialogueBox) dialogueBox->SetActive(false);
    open = false;
}

void DialogueManager::RunEndAction(DialogueData& data) {
    if (data.restartLevel || data.loadPlusLevel) {
        // The restart flag wins when both are set: in a scene "Level3" it loads "Level3", while
        // loadPlusLevel alone loads "Level3Plus".
        const std::string scene = runtime().ActiveSceneName() + (data.restartLevel ? "" : "Plus");
        if (loaderController) {
            loaderController->LoadScene(scene);
        } else {
            log().Error("DialogueManager on \"" + gameObject()->Path() +
                        "\": no LoaderController (tag \"LoaderController\") to load \"" + scene + "\"");
        }
        return;
    }
    if (data.actveObjects) {
        // A copy: objects that wake up here may change the dialogue's lists.
        const auto shown = data.actveObjectsList;
        for (const auto& o : shown)
            if (o) o->SetActive(true);
        return;
    }
    if (data.deleteObjects) {
        const auto doomed = data.deleteObjectsList;
        for (const auto& o : doomed)
            if (o) runtime().Destroy(o.Get());  // one destroyed before is simply gone
    }
}

// The text is taken by value because the routine outlives the call and currentText changes with
// the next line. The data pointer is used only before the first wait; afterwards the dialogue is
// looked up again through its handle.
engine::Routine DialogueManager::TypeText(std::string text) {
    const DialogueData* data = _data.Get();
    const bool angry = data && data->dialogueType == DialogueData::DialogueType::Angry;
    PlayTalkingAnimation(angry ? DialogueData::DialogueType::Angry : DialogueData::DialogueType::Normal);
    isTyping = true;
    SetLabel("");
    // One step per UTF-16 unit, as the typing speed is defined; the label is only ever cut
    // between code points, so the first step of a pair shows the text before it.
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t next = pos + SequenceLength(text, pos);
        // Four UTF-8 bytes encode a code point that takes a surrogate pair in UTF-16. A two-byte
        // "é" therefore takes one step of 0.03 s, and U+1F600 takes two, 0.06 s in all.
        const int units = next - pos == 4 ? 2 : 1;
        for (int unit = 1; unit <= units; ++unit) {
            SetLabel(text.substr(0, unit == units ? next : pos));
            if (SoundManager* sound = SoundManager::Instance.Get())
                sound->PlaySFX(angry ? angrySound : normalSound, nullptr, 1.0f);
            log().Info("PlaySFX normalSound");
            co_await engine::WaitForSecondsRealtime(kTypingStep);
        }
        pos = next;
    }
    isTyping = false;
    if (const DialogueData* current = currentDialogueData.Get()) PlayIdleAnimation(current->idleState);
}

void DialogueManager::SkipOrNext() {
    if (!open) return;
    if (isTyping) {
        // The stopped routine never reaches its own ending, so the full text, the flag and the
        // idle expression are set here instead.
        StopRoutine(typingRoutine);
        SetLabel(currentText);
        isTyping = false;
        if (const DialogueData* current = currentDialogueData.Get()) PlayIdleAnimation(current->idleState);
        return;
    }
    // The index may run one past the end: with two lines it goes from 1 to 2, which ShowNextLine
    // takes as the end.
    ++currentLine;
    ShowNextLine();
}

void DialogueManager::PlayTalkingAnimation(DialogueData::DialogueType type) {
    if (faceAnimation)
        faceAnimation->SetTrigger(type == DialogueData::DialogueType::Angry ? "SpeakAngry" : "SpeakNormal");
}

void DialogueManager::PlayIdleAnimation(DialogueData::IdleState state) {
    // A value outside the enumeration names no trigger; the dialogue's start has reported it.
    const std::string trigger = DialogueData::IdleTriggerName(state);
    if (faceAnimation && !trigger.empty()) faceAnimation->SetTrigger(trigger);
}

void DialogueManager::SetLabel(const std::string& text) {
    if (dialogueText) dialogueText->text = text;
}

}  // namespace fakeout
