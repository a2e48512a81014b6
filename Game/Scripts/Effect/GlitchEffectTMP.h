#pragma once
// Makes a world-space text label glitch, as GlitchEffect does a sprite: at random moments it
// jumps off its place, tilts and flickers through a few colours, then snaps back.

#include "Game/Scripts/Effect/WorldGlitch.h"

namespace engine {
class TextMesh;
}

namespace fakeout {

class GlitchEffectTMP : public WorldGlitch {
    ENGINE_COMPONENT(GlitchEffectTMP)
public:
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    bool HasTarget() const override { return static_cast<bool>(textMesh); }
    engine::Color TargetColor() const override;
    void SetTargetColor(engine::Color c) override;

    // The label on the own object, taken at start.
    engine::Handle<engine::TextMesh> textMesh;
};

}  // namespace fakeout
