/*
 * Connects the shared glitch behaviour of WorldGlitch to the colour of a text label.
 */
#include "Game/Scripts/Effect/GlitchEffectTMP.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GlitchEffectTMP);

void GlitchEffectTMP::Fields(engine::FieldVisitor& f) {
    GlitchFields(f);
}

void GlitchEffectTMP::Start() {
    // Filled before glitching starts, since HasTarget is true only once this handle is set.
    textMesh.Reset(gameObject()->GetComponent<engine::TextMesh>());
    StartGlitching("its object has no TextMesh");
}

engine::Color GlitchEffectTMP::TargetColor() const {
    return textMesh->color;
}

void GlitchEffectTMP::SetTargetColor(engine::Color c) {
    textMesh->color = c;
}

}  // namespace fakeout
