#pragma once
// The touch handler of the fake pause menu: its buttons are world objects with 2D colliders,
// and a finger's touch-down on one calls the matching handler of the scene's menu controller,
// chosen by the touched object's name, so the fake buttons work like the real ones.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"

namespace fakeout {

class UIButtonsController;

class FakePausedPanelButton : public engine::Component {
    ENGINE_COMPONENT(FakePausedPanelButton)
public:
    void Start() override;
    void Update() override;

    // "(540.00, 960.00)": two decimals and a point, whatever the locale.
    static std::string FormatPosition(engine::Vec2 p);

private:
    void HandleTouch(engine::Vec2 screenPosition);
    void Press(const std::string& name);

    engine::Handle<UIButtonsController> uiButtonsController;
};

}  // namespace fakeout
