#pragma once
// Makes a world sprite glitch: at random moments it jumps a little off its place, tilts and
// flickers through a few garish colours for a fraction of a second, then snaps back. The
// text and UI-image variants (GlitchEffectTMP, GlitchEffectUI) work the same way.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

class GlitchEffect : public engine::Component {
    ENGINE_COMPONENT(GlitchEffect)
public:
    // The sprite that flickers; the own object's when not set.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // Mean pause between bursts; each pause is drawn within one second of it (game time).
    float glitchInterval = 2;
    // Length of one flicker.
    float glitchDuration = 0.05f;
    // Largest displacement along x and y, in local units.
    engine::Vec2 positionOffset{0.2f, 0.2f};
    // Its z angle is the largest tilt either way, in degrees.
    engine::Vec3 rotationOffset{0, 0, 10};
    std::vector<engine::Color> glitchColors{{1, 0, 1, 1}, {0, 1, 1, 1}};

private:
    engine::Vec3 originalPosition{};
    engine::Color originalColor{};
    engine::Vec3 originalRotation{};

public:
    // True: the place and tilt to return to are those at start. False: those at the
    // beginning of every burst, so an object moved by something else glitches where it is.
    bool staticObject = false;

    // A burst flickers at least this many times, and one more with each won draw up to the most.
    static constexpr int kMinFlickers = 3;
    static constexpr int kMaxFlickers = 6;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    engine::Routine GlitchRoutine();

    engine::RoutineHandle glitchRoutine;
};

}  // namespace fakeout
