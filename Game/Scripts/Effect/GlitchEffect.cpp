#include "Game/Scripts/Effect/GlitchEffect.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GlitchEffect);

void GlitchEffect::Fields(engine::FieldVisitor& f) {
    f("spriteRenderer", spriteRenderer);
    f("glitchInterval", glitchInterval);
    f("glitchDuration", glitchDuration);
    f("positionOffset", positionOffset);
    f("rotationOffset", rotationOffset);
    f("glitchColors", glitchColors);
    f("staticObject", staticObject);
}

void GlitchEffect::Start() {
    if (!spriteRenderer) spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    const std::string where =
        "GlitchEffect on \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\": ";
    if (!spriteRenderer) {
        log().Error(where +
                    "spriteRenderer is not set and its object has no SpriteRenderer; it never glitches");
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
    originalColor = spriteRenderer->color;
    glitchRoutine = StartRoutine(GlitchRoutine());
}

engine::Routine GlitchEffect::GlitchRoutine() {
    engine::Transform& t = transform();
    for (;;) {
        co_await engine::WaitForSeconds(random().Range(glitchInterval - 1, glitchInterval + 1));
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
            t.SetLocalPosition(originalPosition + engine::Vec3(dx, dy, 0));
            t.SetLocalEulerAngles({0, 0, tilt});
            const int pick = random().Range(0, static_cast<int>(glitchColors.size()));
            if (spriteRenderer && !glitchColors.empty())
                spriteRenderer->color = glitchColors[static_cast<size_t>(pick)];
            co_await engine::WaitForSeconds(glitchDuration);
        }
        t.SetLocalPosition(originalPosition);
        t.SetLocalEulerAngles(originalRotation);
        if (spriteRenderer) spriteRenderer->color = originalColor;
    }
}

}  // namespace fakeout
