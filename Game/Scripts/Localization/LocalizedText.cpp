/*
 * Looks up a label's text as a key and writes the answer back into the same field. The lookup goes
 * through LanguageManager::Instance, so it finds a translation only if the manager's table has
 * been read before this Start runs.
 */
#include "Game/Scripts/Localization/LocalizedText.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Localization/LanguageManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Start() {
    engine::TextMesh* label = gameObject()->GetComponent<engine::TextMesh>();
    if (!label) {
        log().Error("LocalizedText on \"" + gameObject()->Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\": the object has no TextMesh to translate");
        return;
    }
    LanguageManager* language = LanguageManager::Instance.Get();
    if (!language) {
        // A scene opened on its own, without the first scene: the key stays readable.
        log().Warning("LocalizedText on \"" + gameObject()->Path() + "\": no LanguageManager; \"" +
                      label->text + "\" stays untranslated");
        return;
    }
    // The key is lost here; a second pass would look up the translation itself.
    label->text = language->GetText(label->text);
}

}  // namespace fakeout
