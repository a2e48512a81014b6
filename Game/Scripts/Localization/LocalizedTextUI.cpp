/*
 * Works out which kind of label the object carries, then treats its string as a key and overwrites
 * it with the answer from LanguageManager::Instance, all in Start.
 */
#include "Game/Scripts/Localization/LocalizedTextUI.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Localization/LanguageManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LocalizedTextUI);

void LocalizedTextUI::Start() {
    // Points into the label component itself, so one lookup and one write serve both kinds.
    std::string* text = nullptr;
    if (auto* ui = gameObject()->GetComponent<engine::Text>())
        text = &ui->text;
    else if (auto* world = gameObject()->GetComponent<engine::TextMesh>())
        text = &world->text;
    // An object with neither label is passed over without a log line.
    if (!text) return;
    LanguageManager* language = LanguageManager::Instance.Get();
    if (!language) {
        // A scene opened on its own, without the first scene: the key stays readable.
        log().Warning("LocalizedTextUI on \"" + gameObject()->Path() + "\": no LanguageManager; \"" + *text +
                      "\" stays untranslated");
        return;
    }
    *text = language->GetText(*text);
}

}  // namespace fakeout
