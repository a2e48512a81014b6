#pragma once
// Makes a world sprite glitch: at random moments it jumps a little off its place, tilts and
// flickers through a few garish colours for a fraction of a second, then snaps back. The
// text and UI-image variants (GlitchEffectTMP, GlitchEffectUI) work the same way.

#include "Game/Scripts/Effect/WorldGlitch.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

class GlitchEffect : public WorldGlitch {
    ENGINE_COMPONENT(GlitchEffect)
public:
    // The sprite that flickers; the own object's when not set.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    bool HasTarget() const override { return static_cast<bool>(spriteRenderer); }
    engine::Color TargetColor() const override;
    void SetTargetColor(engine::Color c) override;
};

}  // namespace fakeout
