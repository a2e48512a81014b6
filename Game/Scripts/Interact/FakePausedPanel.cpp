/*
 * Holds the game in its running state while the panel is active, and hands the camera back when
 * the panel is disabled. Awake and Start fill the same three handles, and Update then corrects the
 * time scale, driver, camera and game panel if something else has changed them. A part that was
 * not found is skipped, so the others still work.
 */
#include "Game/Scripts/Interact/FakePausedPanel.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Global/CameraController.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerGlobalController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(FakePausedPanel);

void FakePausedPanel::Awake() {
    FindMissing();
}

void FakePausedPanel::Start() {
    // A scene's objects wake root by root, so those after the panel's root are not active yet
    // when it is created; they are looked up again once the whole scene is up.
    FindMissing();
    std::string missing;
    for (auto [found, tag] :
         {std::pair{bool(player), tags::kPlayer}, std::pair{bool(mainCamera), tags::kMainCamera},
          std::pair{bool(gamePanel), tags::kGamePanel}})
        if (!found) missing.append(missing.empty() ? "" : ", ").append("\"").append(tag).append("\"");
    if (!missing.empty())
        log().Error("FakePausedPanel \"" + gameObject()->Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\": no active object tagged " + missing +
                    "; those parts are left alone");
}

// Searches only for the handles that are still empty, so the second call, from Start, keeps what
// Awake found.
void FakePausedPanel::FindMissing() {
    if (!player) player.Reset(runtime().FindWithTag(tags::kPlayer));
    if (!mainCamera) mainCamera.Reset(runtime().FindWithTag(tags::kMainCamera));
    if (!gamePanel) gamePanel.Reset(runtime().FindWithTag(tags::kGamePanel));
}

// Acts only when the state differs, so the call made every frame by Update does not switch the
// component again and again.
void FakePausedPanel::SetCameraFollows(bool follows) {
    if (!mainCamera) return;
    if (auto* follow = mainCamera->GetComponent<CameraController>(); follow && follow->enabled() != follows)
        follow->SetEnabled(follows);
}

void FakePausedPanel::Update() {
    if (runtime().timeScale() != 1) runtime().SetTimeScale(1);
    if (player)
        if (auto* driver = player->GetComponent<PlayerGlobalController>(); driver && !driver->enabled())
            driver->SetEnabled(true);
    SetCameraFollows(false);
    if (gamePanel && !gamePanel->activeSelf()) gamePanel->SetActive(true);
}

// Update no longer runs once the panel is disabled, so the last follows = false would otherwise
// stay in force.
void FakePausedPanel::OnDisable() {
    SetCameraFollows(true);
}

}  // namespace fakeout
