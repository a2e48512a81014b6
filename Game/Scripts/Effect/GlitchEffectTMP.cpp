#include "Game/Scripts/Effect/GlitchEffectTMP.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GlitchEffectTMP);

void GlitchEffectTMP::Fields(engine::FieldVisitor& f) {
    f("glitchInterval", glitchInterval);
    f("glitchDuration", glitchDuration);
    f("positionOffset", positionOffset);
    f("rotationOffset", rotationOffset);
    f("glitchColors", glitchColors);
    f("staticObject", staticObject);
}

void GlitchEffectTMP::Start() {
    textMesh.Reset(gameObject()->GetComponent<engine::TextMesh>());
    const std::string where = "GlitchEffectTMP on \"" + gameObject()->Path() + "\" in scene \"" +
                              runtime().ActiveSceneName() + "\": ";
    if (!textMesh) {
        log().Error(where + "its object has no TextMesh; it never glitches");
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
    originalColor = textMesh->color;
    glitchRoutine = StartRoutine(GlitchRoutine());
}

engine::Routine GlitchEffectTMP::GlitchRoutine() {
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
        for (int i = 0; i < random().Range(kMinFlickers, kMaxFlickers + 1); ++i) {
            t.SetLocalPosition(originalPosition + engine::Vec3(dx, dy, 0));
            t.SetLocalEulerAngles({0, 0, tilt});
            const int pick = random().Range(0, static_cast<int>(glitchColors.size()));
            if (textMesh && !glitchColors.empty()) textMesh->color = glitchColors[static_cast<size_t>(pick)];
            co_await engine::WaitForSeconds(glitchDuration);
        }
        t.SetLocalPosition(originalPosition);
        t.SetLocalEulerAngles(originalRotation);
        if (textMesh) textMesh->color = originalColor;
    }
}

}  // namespace fakeout
