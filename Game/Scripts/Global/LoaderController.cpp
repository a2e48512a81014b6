/*
 * Runs a scene change as one routine: it shows the screen, holds activation back until the data is
 * ready, and hides the screen once the load is done or could not start.
 */
#include "Game/Scripts/Global/LoaderController.h"

#include <algorithm>
#include <memory>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LoaderController);

engine::Handle<LoaderController> LoaderController::instance;

void LoaderController::Fields(engine::FieldVisitor& f) {
    f("loadingScreen", loadingScreen);
    f("progressBar", progressBar);
}

void LoaderController::DeclareMethods(engine::MethodTable<LoaderController>& m) {
    m("LoadScene", &LoaderController::LoadScene);
}

void LoaderController::Awake() {
    ClaimSingleInstance(*this, instance);
}

void LoaderController::Start() {
    if (loadingScreen) loadingScreen->SetActive(false);
}

void LoaderController::LoadScene(const std::string& sceneName) {
    // The activation delay counts game time, so a load begun at time scale 0 would never get past
    // it.
    runtime().SetTimeScale(1);
    StartRoutine(LoadSceneAsync(sceneName));
}

void LoaderController::ShowScreen(bool shown) {
    if (loadingScreen) loadingScreen->SetActive(shown);
}

// The name is taken by value because the routine outlives the call that passed it.
engine::Routine LoaderController::LoadSceneAsync(std::string sceneName) {
    ShowScreen(true);
    std::shared_ptr<engine::AsyncLoad> op = runtime().LoadSceneAsync(sceneName);
    if (!op) {
        // The runtime has logged why; the current scene stays, so the screen must not hide it.
        ShowScreen(false);
        co_return;
    }
    op->allowSceneActivation = false;
    while (!op->isDone) {
        float p = op->progress;
        // A progress of 0.9 counts as full: 0.45 shows as 0.5, and anything higher is clamped to
        // 1.
        if (progressBar) progressBar->SetValue(std::clamp(p / 0.9f, 0.0f, 1.0f));
        if (p >= 0.9f) {
            co_await engine::WaitForSeconds(kActivationDelay);
            op->allowSceneActivation = true;
            // If the load is still not done after this frame, the loop goes through the delay
            // again.
            co_await engine::WaitForFrame();
        } else {
            co_await engine::WaitForFrame();
        }
    }
    ShowScreen(false);
}

}  // namespace fakeout
