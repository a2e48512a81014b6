#pragma once
// Makes a world-space text label glitch, as GlitchEffect does a sprite: at random moments it
// jumps off its place, tilts and flickers through a few colours, then snaps back.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

class GlitchEffectTMP : public engine::Component {
    ENGINE_COMPONENT(GlitchEffectTMP)
private:
    // The label on the own object, taken at start.
    engine::Handle<engine::TextMesh> textMesh;

public:
    // Mean pause between bursts; each pause is drawn within one second of it (game time).
    float glitchInterval = 2;
    // Length of one flicker.
    float glitchDuration = 0.05f;
    // Largest displacement along x and y, in local units.
    engine::Vec2 positionOffset{2, 2};
    // Its z angle is the largest tilt either way, in degrees.
    engine::Vec3 rotationOffset{0, 0, 10};
    std::vector<engine::Color> glitchColors{{1, 0, 1, 1}, {0, 1, 1, 1}};

private:
    engine::Vec3 originalPosition{};
    engine::Vec3 originalRotation{};
    engine::Color originalColor{};

public:
    // True: the place and tilt to return to are those at start; false: those at every burst.
    bool staticObject = false;

    static constexpr int kMinFlickers = 3;
    static constexpr int kMaxFlickers = 6;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    engine::Routine GlitchRoutine();

    engine::RoutineHandle glitchRoutine;
};

}  // namespace fakeout
