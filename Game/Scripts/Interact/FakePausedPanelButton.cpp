/*
 * Turns a touch-down into a call on the scene's menu controller. Update passes the first finger's
 * landing point to HandleTouch, which converts it to world space, finds the collider there and
 * gives its object's name to Press. Press looks the name up in a fixed table of member functions.
 * The controller is looked up once, in Start, and without it a press on a known button has no
 * effect.
 */
#include "Game/Scripts/Interact/FakePausedPanelButton.h"

#include <cmath>
#include <cstdlib>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/UI/UIButtonsController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(FakePausedPanelButton);

namespace {

// Rounds to whole hundredths first and then splits with integers, so a carry reaches the whole
// part: 1.999 becomes 200 hundredths and prints as "2.00".
std::string TwoDecimals(float v) {
    const long long hundredths = std::llround(static_cast<double>(v) * 100.0);
    const long long whole = std::llabs(hundredths) / 100, frac = std::llabs(hundredths) % 100;
    // The sign is written separately because the whole part can be 0: -0.05 gives -5 hundredths,
    // whole 0 and frac 5, and prints as "-0.05". The padding zero keeps it from reading as "-0.5".
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(whole) + "." + (frac < 10 ? "0" : "") +
           std::to_string(frac);
}

}  // namespace

std::string FakePausedPanelButton::FormatPosition(engine::Vec2 p) {
    return "(" + TwoDecimals(p.x) + ", " + TwoDecimals(p.y) + ")";
}

void FakePausedPanelButton::Start() {
    uiButtonsController.Reset(runtime().FindComponentWithTag<UIButtonsController>(tags::kCanvas));
    if (!uiButtonsController)
        log().Error(
            "FakePausedPanelButton \"" + gameObject()->Path() + "\" in scene \"" +
            runtime().ActiveSceneName() +
            "\": no active object tagged \"Canvas\" with a UIButtonsController; its buttons do nothing");
}

void FakePausedPanelButton::Update() {
    engine::InputState& input = engine::Input(runtime());
    // Only the first finger's touch-down counts; other fingers and held touches are ignored.
    if (input.touchCount() < 1) return;
    const engine::Touch first = input.GetTouch(0);
    if (first.phase == engine::TouchPhase::Began) HandleTouch(first.position);
}

void FakePausedPanelButton::HandleTouch(engine::Vec2 screenPosition) {
    log().Info("Tıklanan pozisyon: " + FormatPosition(screenPosition));
    engine::Camera* camera = engine::Camera::main(runtime());
    if (!camera) return;
    const engine::Vec2 world = camera->ScreenToWorldPoint(screenPosition);
    // Zero direction and zero length make this a test of the single touched point, not a ray
    // across the scene.
    const engine::RaycastHit2D hit = engine::Physics2D(runtime()).Raycast(world, {0, 0}, 0);
    if (!hit) return;
    const std::string name = hit.collider->gameObject()->name();
    log().Info("Raycast sonucu: " + name);
    log().Info("Tıklanan 2D obje: " + name);
    Press(name);
}

void FakePausedPanelButton::Press(const std::string& name) {
    using Handler = void (UIButtonsController::*)();
    // The names must equal the scene objects' names exactly, including case; renaming a button
    // object without changing its entry here disconnects it.
    static const std::pair<const char*, Handler> kButtons[] = {
        {"FakeLevels", &UIButtonsController::OnPlayButton},
        {"FakeRestart", &UIButtonsController::OnRestartButton},
        {"FakeResume", &UIButtonsController::OnGamePanelButton},
        {"FakeVibration", &UIButtonsController::OnVibrationButton},
        {"FakeMusic", &UIButtonsController::OnMusicButton},
        {"FakeMainMenu", &UIButtonsController::OnBackStartPageButton},
        {"FakeSound", &UIButtonsController::OnSoundButton},
    };
    for (const auto& [buttonName, handler] : kButtons) {
        if (name != buttonName) continue;
        // A known name returns even when the controller is gone, so the log line below is kept for
        // names outside the table.
        if (UIButtonsController* menu = uiButtonsController.Get()) (menu->*handler)();
        return;
    }
    log().Info("Unknown object clicked.");
}

}  // namespace fakeout
