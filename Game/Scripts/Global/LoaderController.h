#pragma once
// The scene-change entry of the game: resets the time scale and loads a scene
// asynchronously behind the loading screen, whose progress bar follows the load.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Slider;
}  // namespace engine

namespace fakeout {

class LoaderController : public engine::Component {
    ENGINE_COMPONENT(LoaderController)
public:
    // Shown while a scene loads, hidden otherwise.
    engine::Handle<engine::GameObject> loadingScreen;
    // Follows the load, 0..1.
    engine::Handle<engine::Slider> progressBar;

    // Seconds of game time between the data being ready and the activation.
    static constexpr float kActivationDelay = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<LoaderController>& m);
    void Awake() override;
    void Start() override;

    // Returns at once; the routine belongs to the long-lived loader, so it outlives the caller's scene.
    void LoadScene(const std::string& sceneName);

private:
    engine::Routine LoadSceneAsync(std::string sceneName);
    void ShowScreen(bool shown);

    // The live loader; a loader brought by a later scene removes itself.
    static engine::Handle<LoaderController> instance;
};

}  // namespace fakeout
