#pragma once
// The fake pause menu: sits on the panel that a trick level shows for pause. Every frame while
// it shows it undoes the pause: time runs at 1, the character's driver is on and the game
// panel shows; only the camera stops following, so the character can run out of view behind
// the menu. Hiding the panel lets the camera follow again.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace fakeout {

class FakePausedPanel : public engine::Component {
    ENGINE_COMPONENT(FakePausedPanel)
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void FindMissing();
    void SetCameraFollows(bool follows);

    // Found at creation (what is not up yet, at start); their components are looked up at each use.
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::GameObject> mainCamera;
    engine::Handle<engine::GameObject> gamePanel;
};

}  // namespace fakeout
