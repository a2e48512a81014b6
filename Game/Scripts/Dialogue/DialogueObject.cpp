/*
 * Turns the character's entry into a trigger into one counted visit and one dialogue. Start finds
 * the manager and hides the marker sprite; the trigger callback raises the stored count, picks the
 * entry for it, hands that to the DialogueManager and switches the object off. The count lives in
 * the preference store, so it carries on after a scene reload.
 */
#include "Game/Scripts/Dialogue/DialogueObject.h"

#include <algorithm>
#include <climits>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Dialogue/DialogueData.h"
#include "Game/Scripts/Dialogue/DialogueManager.h"
#include "Game/Scripts/Global/PrefKeys.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DialogueObject);

void DialogueObject::Fields(engine::FieldVisitor& f) {
    f("dialogue", dialogue);
}

void DialogueObject::Start() {
    dialogueManager.Reset(runtime().FindComponentWithTag<DialogueManager>(tags::kDialogueManager));
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    if (spriteRenderer) spriteRenderer->SetEnabled(false);  // a marker for the level's author only
    const std::string where =
        "DialogueObject on \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\"";
    if (!dialogueManager)
        log().Error(where +
                    ": no DialogueManager on an object tagged \"DialogueManager\"; visits play nothing");
    if (dialogue.empty()) log().Error(where + ": \"dialogue\" is empty; visits play nothing");
}

void DialogueObject::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only the body counts, and only once per scene load, even when more contacts arrive in
    // the step that switched the trigger off.
    if (!other.gameObject()->CompareTag(tags::kPlayer) || !gameObject()->activeInHierarchy()) return;
    // The key is built from the scene and object names, so triggers of the same name in one scene
    // share a count.
    const std::string key = prefkeys::PlayCountKey(runtime().ActiveSceneName(), gameObject()->name());
    const int stored = prefs().GetInt(key, 0);
    playCount = stored == INT_MAX ? INT_MAX : stored + 1;  // a hand-edited store must not overflow
    prefs().SetInt(key, playCount);
    // Saved before the dialogue starts, so the visit counts even if nothing plays.
    prefs().Save();
    if (!dialogue.empty()) {
        const int last = static_cast<int>(dialogue.size()) - 1;
        // With three entries, visits 1, 2, 3 and 4 give indexes 0, 1, 2 and 2. A negative stored
        // count is clamped to 0.
        const int index = std::clamp(std::min(playCount, last + 1) - 1, 0, last);
        DialogueData* data = dialogue[static_cast<size_t>(index)].Get();
        if (data && dialogueManager) dialogueManager->StartDialogue(*data);
    }
    gameObject()->SetActive(false);
}

}  // namespace fakeout
