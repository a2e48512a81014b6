#include "Game/Scripts/Effect/UIRandomSmoothMover.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/UI.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(UIRandomSmoothMover);

void UIRandomSmoothMover::Fields(engine::FieldVisitor& f) {
    f("padding", padding);
}

void UIRandomSmoothMover::Start() {
    rectTransform.Reset(gameObject()->GetComponent<engine::RectTransform>());
    engine::GameObject* above = gameObject()->parent();
    canvasRect.Reset(above ? above->GetComponentInParent<engine::Canvas>() : nullptr);
    const std::string where = "UIRandomSmoothMover on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": ";
    if (!rectTransform) {
        log().Error(where + "its object has no RectTransform; it stays where it is");
        return;
    }
    if (!canvasRect) {
        log().Error(where + "no Canvas above it; it stays where it is");
        return;
    }
    rectTransform->anchoredPosition = GetRandomPositionInsideCanvas();
    moveRoutine = StartRoutine(RandomMoveLoop());
}

engine::Vec2 UIRandomSmoothMover::CanvasSize() const {
    if (!canvasRect) return {};
    // A nested canvas has a rectangle of its own; a root canvas covers the screen.
    if (auto* rect = canvasRect->gameObject()->GetComponent<engine::RectTransform>()) return rect->rectSize();
    return canvasRect->size();
}

engine::Vec2 UIRandomSmoothMover::GetRandomPositionInsideCanvas() {
    // Measured at every draw, so a canvas that changes size is followed.
    const engine::Vec2 size = CanvasSize();
    const float x = random().Range(padding.x - size.x / 2, size.x / 2 - padding.x);
    const float y = random().Range(padding.y - size.y / 2, size.y / 2 - padding.y);
    return {x, y};
}

engine::Routine UIRandomSmoothMover::RandomMoveLoop() {
    for (;;) {
        co_await engine::WaitForSeconds(random().Range(kMinRest, kMaxRest));
        if (!rectTransform) co_return;
        startPosition = rectTransform->anchoredPosition;
        targetPosition = GetRandomPositionInsideCanvas();
        moveDuration = random().Range(kMinGlide, kMaxGlide);
        lerpTimer = 0;
        // The first step is taken in the frame the glide is drawn.
        while (lerpTimer < moveDuration) {
            lerpTimer += time().deltaTime;
            const float t = engine::mathf::Clamp01(lerpTimer / moveDuration);
            const float s = t * t * (3 - 2 * t);
            if (!rectTransform) co_return;
            // Weighted this way the last step lands exactly on the target.
            rectTransform->anchoredPosition = startPosition * (1 - s) + targetPosition * s;
            co_await engine::WaitForFrame();
        }
    }
}

}  // namespace fakeout
