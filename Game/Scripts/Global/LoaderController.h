#pragma once
// The scene-change entry of the game: resets the time scale and loads a scene
// asynchronously behind the loading screen, whose progress bar follows the load.

#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"

namespace fakeout {

class LoaderController : public engine::Component {
    ENGINE_COMPONENT(LoaderController)
public:
    engine::Handle<engine::GameObject> loadingScreen;
    engine::Handle<engine::Slider> progressBar;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<LoaderController>& m);

    void Awake() override;
    void Start() override;

    // Returns at once; the routine belongs to the long-lived loader, so it outlives the caller's scene.
    void LoadScene(const std::string& sceneName);

    // Seconds of game time between the data being ready and the activation.
    static constexpr float kActivationDelay = 0.5f;

private:
    engine::Routine LoadSceneAsync(std::string sceneName);
    void ShowScreen(bool shown);

    static engine::Handle<LoaderController> instance;
};

}  // namespace fakeout
