/*
 * Zeroes the stored play count of each dialogue trigger it finds in the active scene, saves the
 * preferences and loads that scene again.
 */
#include "Game/Scripts/Global/ResetPlayCountButton.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Global/PrefKeys.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ResetPlayCountButton);

void ResetPlayCountButton::DeclareMethods(engine::MethodTable<ResetPlayCountButton>& m) {
    m("OnResetPlayCounts", &ResetPlayCountButton::OnResetPlayCounts);
}

void ResetPlayCountButton::OnResetPlayCounts() {
    const std::string scene = runtime().ActiveSceneName();
    // The key joins scene and object name: trigger "Npc" in scene "Level1" is reset under
    // "Level1Npc_PlayCount". Triggers that share a name share one count.
    for (engine::GameObject* trigger : runtime().FindGameObjectsWithTag(tags::kDialogueObject))
        prefs().SetInt(prefkeys::PlayCountKey(scene, trigger->name()), 0);
    prefs().Save();
    log().Info("Tüm play count'lar sıfırlandı.");
    // Directly, without the loading screen, and the time scale is left as it is.
    runtime().LoadScene(scene);
}

}  // namespace fakeout
