/*
 * Drives the bursts of world-space objects, leaving the coloured part to derived classes through
 * HasTarget, TargetColor and SetTargetColor. StartGlitching checks that part and the colours,
 * saves the resting colour and launches GlitchRoutine. The routine then alternates a random pause
 * with a burst and puts the saved pose and colour back after each one.
 */
#include "Game/Scripts/Effect/WorldGlitch.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

// This does not override Fields, so a derived component has to call it from its own Fields for the
// shared values to be visited.
void WorldGlitch::GlitchFields(engine::FieldVisitor& f) {
    f("glitchInterval", glitchInterval);
    f("glitchDuration", glitchDuration);
    f("positionOffset", positionOffset);
    f("rotationOffset", rotationOffset);
    f("glitchColors", glitchColors);
    f("staticObject", staticObject);
}

// Call it once the derived class can answer HasTarget. TargetColor is asked only after that check
// passes, so it may rely on the part being there.
void WorldGlitch::StartGlitching(const std::string& missing) {
    const std::string where = std::string(TypeName()) + " on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": ";
    if (!HasTarget()) {
        log().Error(where + missing + "; it never glitches");
        return;
    }
    if (glitchColors.empty()) {
        log().Error(where + "glitchColors is empty; it never glitches");
        return;
    }
    if (staticObject) {
        originalPosition = transform().localPosition();
        originalRotation = transform().localEulerAngles();
    }
    originalColor = TargetColor();
    glitchRoutine = StartRoutine(GlitchRoutine());
}

engine::Routine WorldGlitch::GlitchRoutine() {
    engine::Transform& t = transform();
    for (;;) {
        co_await engine::WaitForSeconds(random().Range(glitchInterval - 1, glitchInterval + 1));
        // Without staticObject the resting pose is taken afresh here, before anything is
        // displaced, so movement during the pause is kept.
        if (!staticObject) {
            originalPosition = t.localPosition();
            originalRotation = t.localEulerAngles();
        }
        // One displacement and one tilt for the whole burst; only the colour changes per flicker.
        const float dx = random().Range(-positionOffset.x, positionOffset.x);
        const float dy = random().Range(-positionOffset.y, positionOffset.y);
        const float tilt = random().Range(-rotationOffset.z, rotationOffset.z);
        // A fresh count is drawn before every flicker, so longer bursts grow rarer.
        for (int i = 0; i < random().Range(kMinFlickers, kMaxFlickers + 1); ++i) {
            // The first three passes succeed whatever is drawn, since the lowest count is 3. The
            // fourth needs a draw of at least 4, the sixth needs a 6, and there is no seventh.
            t.SetLocalPosition(originalPosition + engine::Vec3(dx, dy, 0));
            t.SetLocalEulerAngles({0, 0, tilt});
            const int pick = random().Range(0, static_cast<int>(glitchColors.size()));
            if (HasTarget() && !glitchColors.empty()) SetTargetColor(glitchColors[static_cast<size_t>(pick)]);
            co_await engine::WaitForSeconds(glitchDuration);
        }
        // This follows the last flicker's wait, so that flicker also lasts its full time. The
        // saved angles bring back x and y, which the tilt had set to zero.
        t.SetLocalPosition(originalPosition);
        t.SetLocalEulerAngles(originalRotation);
        if (HasTarget()) SetTargetColor(originalColor);
    }
}

}  // namespace fakeout
