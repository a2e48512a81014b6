#pragma once
// Makes a UI image glitch, as GlitchEffect does a sprite, except that the image jumps to a new
// place and angle at every flicker of a burst rather than once per burst.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace fakeout {

class GlitchEffectUI : public engine::Component {
    ENGINE_COMPONENT(GlitchEffectUI)
public:
    // The image that flickers; the own object's when not set.
    engine::Handle<engine::Image> uiImage;
    // Mean pause between bursts, in seconds; each pause is drawn within one second of it (game time).
    float glitchInterval = 2;
    // Length of one flicker, in seconds.
    float glitchDuration = 0.05f;
    // Largest displacement along x and y, in canvas units.
    engine::Vec2 positionOffset{10, 10};
    // Largest tilt either way, in degrees.
    float rotationOffsetZ = 10;
    // The colours a flicker picks from at random.
    std::vector<engine::Color> glitchColors{{1, 0, 1, 1}, {0, 1, 1, 1}};
    // True: the place and tilt to return to are those at start; false: those at every burst.
    bool staticObject = false;

    // A burst flickers at least this many times, and one more with each won draw up to the most.
    static constexpr int kMinFlickers = 3;
    static constexpr int kMaxFlickers = 6;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

private:
    engine::Routine GlitchRoutine();

    // The own rectangle, taken at start: its anchored position is the place that moves.
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Vec3 originalPosition{};  // anchored position; z stays 0
    engine::Vec3 originalRotation{};
    engine::Color originalColor{};
    engine::RoutineHandle glitchRoutine;
};

}  // namespace fakeout
