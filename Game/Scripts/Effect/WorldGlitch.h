#pragma once
// What the world-space glitches (a sprite's, a text label's) share: at random moments the
// object jumps a little off its place, tilts and flickers through a few garish colours for a
// fraction of a second, then snaps back. Each glitch says only which colour it drives.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace fakeout {

class WorldGlitch : public engine::Component {
public:
    // Mean pause between bursts, in seconds; each pause is drawn within one second of it (game time).
    float glitchInterval = 2;
    // Length of one flicker, in seconds.
    float glitchDuration = 0.05f;
    // Largest displacement along x and y, in local units.
    engine::Vec2 positionOffset{0.2f, 0.2f};
    // Its z angle is the largest tilt either way, in degrees.
    engine::Vec3 rotationOffset{0, 0, 10};
    // The colours a flicker picks from at random.
    std::vector<engine::Color> glitchColors{{1, 0, 1, 1}, {0, 1, 1, 1}};
    // True: the place and tilt to return to are those at start. False: those at the
    // beginning of every burst, so an object moved by something else glitches where it is.
    bool staticObject = false;

    // A burst flickers at least this many times, and one more with each won draw up to the most.
    static constexpr int kMinFlickers = 3;
    static constexpr int kMaxFlickers = 6;

protected:
    // The shared fields, in their order.
    void GlitchFields(engine::FieldVisitor& f);
    // Starts the bursts once the coloured part is known; with no such part (`missing` says
    // why) or no colours it logs one error and never glitches.
    void StartGlitching(const std::string& missing);

    virtual bool HasTarget() const = 0;
    virtual engine::Color TargetColor() const = 0;
    virtual void SetTargetColor(engine::Color c) = 0;

private:
    engine::Routine GlitchRoutine();

    engine::Vec3 originalPosition{};
    engine::Color originalColor{};
    engine::Vec3 originalRotation{};
    engine::RoutineHandle glitchRoutine;
};

}  // namespace fakeout
