#pragma once
// Makes a world-space text label glitch, as GlitchEffect does a sprite: at random moments it
// jumps off its place, tilts and flickers through a few colours, then snaps back.

#include "Engine/Core/Handle.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Effect/WorldGlitch.h"

namespace fakeout {

class GlitchEffectTMP : public WorldGlitch {
    ENGINE_COMPONENT(GlitchEffectTMP)
public:
    void Fields(engine::FieldVisitor& f) override { GlitchFields(f); }
    void Start() override;

private:
    bool HasTarget() const override { return static_cast<bool>(textMesh); }
    engine::Color TargetColor() const override { return textMesh->color; }
    void SetTargetColor(engine::Color c) override { textMesh->color = c; }

    // The label on the own object, taken at start.
    engine::Handle<engine::TextMesh> textMesh;
};

}  // namespace fakeout
