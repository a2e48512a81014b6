/*
 * Turns a held touch or mouse button into a trail of copies of a template object. Update takes one
 * screen point per frame, converts it to world space through the main camera, and drops it if the
 * limit is reached or the last point is too near. An accepted point is stored before the copy is
 * made. The stored points also serve as the count behind both the limit and the label, so the
 * label is refreshed after each addition.
 */
#include "Game/Scripts/Interact/DrawPlatformPath.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DrawPlatformPath);

void DrawPlatformPath::Fields(engine::FieldVisitor& f) {
    f("platformTemplate", platformTemplate);
    f("maxPlatforms", maxPlatforms);
    f("drawLimitText", drawLimitText);
}

void DrawPlatformPath::Start() {
    mainCamera.Reset(engine::Camera::main(runtime()));
    const std::string where = "DrawPlatformPath on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": ";
    if (!platformTemplate) log().Error(where + "platformTemplate is not set; nothing can be drawn");
    if (!drawLimitText) log().Error(where + "drawLimitText is not set; the share left is not shown");
    if (maxPlatforms < 1)
        log().Error(where + "maxPlatforms is " + std::to_string(maxPlatforms) + "; nothing can be drawn");
    UpdateDrawLimitUI();
}

void DrawPlatformPath::Update() {
    engine::InputState& in = engine::Input(runtime());
    engine::Vec2 screen;
    if (in.touchCount() > 0) {
        // Only the first finger draws, and only when it lands or moves: a finger held still adds nothing.
        const engine::Touch touch = in.GetTouch(0);
        if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved) return;
        screen = touch.position;
    } else {
        if (!in.GetMouseButton(0)) return;
        screen = in.mousePosition();
    }
    if (!platformTemplate) return;
    // Retries the lookup when the handle is empty, so a main camera that was absent at start can
    // still be used later.
    if (!mainCamera) mainCamera.Reset(engine::Camera::main(runtime()));
    if (!mainCamera) {
        log().ErrorOnce(this, "DrawPlatformPath on \"" + gameObject()->Path() +
                                  "\": no main camera (tagged \"MainCamera\"); nothing is drawn");
        return;
    }
    const engine::Vec2 point = mainCamera->ScreenToWorldPoint(screen);
    if (static_cast<int>(points.size()) >= maxPlatforms) return;
    // The empty test must come first: before the first platform lastPoint is still (0, 0), and a
    // first touch at (0.1, 0) would otherwise be refused as too near.
    if (!points.empty() && engine::Vec2::Distance(lastPoint, point) <= kMinDistance) return;
    points.push_back(point);
    lastPoint = point;
    runtime().Instantiate(*platformTemplate, engine::Vec3(point, 0), 0);
    UpdateDrawLimitUI();
}

std::string DrawPlatformPath::LimitText(int drawn, int maxPlatforms) {
    // Keeps zero out of the division below.
    if (maxPlatforms < 1) return "%0";
    // With 20 allowed and 5 drawn this is 15 / 20 * 100 = 75, shown as "%75". The casts keep the
    // division from truncating to 0.
    const float left = static_cast<float>(maxPlatforms - drawn) / static_cast<float>(maxPlatforms) * 100.0f;
    // Halves round away from zero.
    return "%" + std::to_string(std::lround(left));
}

void DrawPlatformPath::UpdateDrawLimitUI() {
    if (drawLimitText) drawLimitText->text = LimitText(static_cast<int>(points.size()), maxPlatforms);
}

}  // namespace fakeout
