/*
 * Prepares one dialogue's scene data when the component starts. Enumeration values outside the
 * name tables fall back to their first member, localization keys are replaced in place by their
 * texts, and the objects that the end action will show are hidden. The name tables serve both the
 * scene reader, through EnumNames, and the face's triggers, so their order must match the
 * enumerations.
 */
#include "Game/Scripts/Dialogue/DialogueData.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Game/Scripts/Localization/LanguageManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DialogueData);

void DialogueData::Fields(engine::FieldVisitor& f) {
    f("restartLevel", restartLevel);
    f("loadPlusLevel", loadPlusLevel);
    f("actveObjects", actveObjects);
    f("actveObjectsList", actveObjectsList);
    f("deleteObjects", deleteObjects);
    f("deleteObjectsList", deleteObjectsList);
    f("lines", lines);
    f("dialogueType", dialogueType);
    f("idleState", idleState);
}

const std::vector<std::string>& DialogueData::DialogueTypeNames() {
    static const std::vector<std::string> names = {"Normal", "Angry"};
    return names;
}

const std::vector<std::string>& DialogueData::IdleStateNames() {
    static const std::vector<std::string> names = {"IdleNormal", "IdleAngry",      "Sly",
                                                   "Thoughtful", "LaughterNormal", "LaughterAngry"};
    return names;
}

// The cast makes a negative value a huge index, so one comparison rejects both ends: -1 and 6 give
// an empty string, 2 gives "Sly".
std::string DialogueData::IdleTriggerName(IdleState state) {
    const auto index = static_cast<size_t>(state);
    const auto& names = IdleStateNames();
    return index < names.size() ? names[index] : std::string();
}

void DialogueData::Start() {
    // Scene files may give any number for an enumeration; the box only knows the members.
    const std::string where = "DialogueData on \"" + gameObject()->Path() + "\"";
    if (static_cast<size_t>(dialogueType) >= DialogueTypeNames().size()) {
        log().Error(where + ": dialogueType " + std::to_string(static_cast<int>(dialogueType)) +
                    " is not a type; Normal is used");
        dialogueType = DialogueType::Normal;
    }
    if (IdleTriggerName(idleState).empty()) {
        log().Error(where + ": idleState " + std::to_string(static_cast<int>(idleState)) +
                    " is not an expression; IdleNormal is used");
        idleState = IdleState::IdleNormal;
    }
    // The texts overwrite their keys, so a later change of language does not reach these lines
    // from here.
    if (LanguageManager* language = LanguageManager::Instance.Get()) {
        for (std::string& line : lines) line = language->GetText(line);
    } else if (!lines.empty()) {
        // A level opened on its own, without the first scene: the keys stay readable.
        log().Warning(where + ": no LanguageManager; its lines stay untranslated");
    }
    // Without the flag the list is left as the scene set it, since the end action would not show
    // its objects again.
    if (!actveObjects) return;
    for (size_t i = 0; i < actveObjectsList.size(); ++i) {
        if (engine::GameObject* o = actveObjectsList[i].Get()) {
            o->SetActive(false);
        } else {
            log().Warning(where + ": actveObjectsList[" + std::to_string(i) + "] names no object; skipped");
        }
    }
}

}  // namespace fakeout
