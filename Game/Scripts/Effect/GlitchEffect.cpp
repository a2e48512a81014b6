/*
 * Connects the shared glitch behaviour of WorldGlitch to a sprite by supplying its colour.
 */
#include "Game/Scripts/Effect/GlitchEffect.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GlitchEffect);

void GlitchEffect::Fields(engine::FieldVisitor& f) {
    f("spriteRenderer", spriteRenderer);
    GlitchFields(f);
}

void GlitchEffect::Start() {
    // A renderer set in the scene wins over the object's own.
    if (!spriteRenderer) spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    StartGlitching("spriteRenderer is not set and its object has no SpriteRenderer");
}

// Reads the handle unchecked, so HasTarget must hold before a call.
engine::Color GlitchEffect::TargetColor() const {
    return spriteRenderer->color;
}

void GlitchEffect::SetTargetColor(engine::Color c) {
    spriteRenderer->color = c;
}

}  // namespace fakeout
