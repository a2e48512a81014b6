/*
 * Runs an endless loop of pauses and short bursts in which a UI image jumps, tilts and changes
 * colour, then returns to rest. Start resolves the image and rectangle, gives up with one logged
 * error if either or the colour list is lacking, and saves the resting colour before it launches
 * GlitchRoutine. The routine waits, saves the resting pose unless staticObject fixed it at start,
 * flickers, and writes pose and colour back. The saved values are the link between the two
 * methods, so they must be set before the first displacement.
 */
#include "Game/Scripts/Effect/GlitchEffectUI.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GlitchEffectUI);

void GlitchEffectUI::Fields(engine::FieldVisitor& f) {
    f("uiImage", uiImage);
    f("glitchInterval", glitchInterval);
    f("glitchDuration", glitchDuration);
    f("positionOffset", positionOffset);
    f("rotationOffsetZ", rotationOffsetZ);
    f("glitchColors", glitchColors);
    f("staticObject", staticObject);
}

void GlitchEffectUI::Start() {
    // An image set in the scene wins over the object's own. The rectangle below is still this
    // object's, so an image elsewhere gets the colours while this object does the moving.
    if (!uiImage) uiImage.Reset(gameObject()->GetComponent<engine::Image>());
    rectTransform.Reset(gameObject()->GetComponent<engine::RectTransform>());
    const std::string where = "GlitchEffectUI on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": ";
    if (!uiImage) {
        log().Error(where + "uiImage is not set and its object has no Image; it never glitches");
        return;
    }
    if (!rectTransform) {
        log().Error(where + "its object has no RectTransform; it never glitches");
        return;
    }
    if (glitchColors.empty()) {
        log().Error(where + "glitchColors is empty; it never glitches");
        return;
    }
    // The routine skips its own capture in this mode, so without this one each burst would end at
    // position and angle zero.
    if (staticObject) {
        originalPosition = engine::Vec3(rectTransform->anchoredPosition, 0);
        originalRotation = transform().localEulerAngles();
    }
    // Saved once in both modes, so bursts end on the colour the image had at start.
    originalColor = uiImage->color;
    glitchRoutine = StartRoutine(GlitchRoutine());
}

engine::Routine GlitchEffectUI::GlitchRoutine() {
    engine::Transform& t = transform();
    for (;;) {
        // An interval of 2 gives pauses between 1 and 3 seconds.
        co_await engine::WaitForSeconds(random().Range(glitchInterval - 1, glitchInterval + 1));
        if (!staticObject) {
            // Read after the pause and before the first jump: inside the flicker loop it would
            // take a displaced place for the resting one.
            if (rectTransform) originalPosition = engine::Vec3(rectTransform->anchoredPosition, 0);
            originalRotation = t.localEulerAngles();
        }
        // A new place and angle at every flicker: the image jitters through the burst.
        for (int i = 0; i < random().Range(kMinFlickers, kMaxFlickers + 1); ++i) {
            const float dx = random().Range(-positionOffset.x, positionOffset.x);
            const float dy = random().Range(-positionOffset.y, positionOffset.y);
            const float tilt = random().Range(-rotationOffsetZ, rotationOffsetZ);
            // Offsets count from the saved place, not the previous flicker, so they do not add up:
            // with 10, x stays within 10 units of rest.
            if (rectTransform) rectTransform->anchoredPosition = originalPosition.xy() + engine::Vec2(dx, dy);
            t.SetLocalEulerAngles({0, 0, tilt});
            const int pick = random().Range(0, static_cast<int>(glitchColors.size()));
            // The colour list is public and may be emptied while the routine waits, hence the
            // second check.
            if (uiImage && !glitchColors.empty()) uiImage->color = glitchColors[static_cast<size_t>(pick)];
            co_await engine::WaitForSeconds(glitchDuration);
        }
        if (rectTransform) rectTransform->anchoredPosition = originalPosition.xy();
        t.SetLocalEulerAngles(originalRotation);
        if (uiImage) uiImage->color = originalColor;
    }
}

}  // namespace fakeout
