/*
 * Takes the label from its own object and leaves the bursts to WorldGlitch's shared routine.
 */
#include "Game/Scripts/Effect/GlitchEffectTMP.h"

#include "Engine/Core/GameObject.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(GlitchEffectTMP);

void GlitchEffectTMP::Start() {
    textMesh.Reset(gameObject()->GetComponent<engine::TextMesh>());
    StartGlitching("its object has no TextMesh");
}

}  // namespace fakeout
