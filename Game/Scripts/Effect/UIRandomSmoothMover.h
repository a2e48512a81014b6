#pragma once
// Makes a UI element wander over its canvas: it starts at a random point, rests a moment,
// glides with a smooth start and stop to another random point, rests again, and so on.
// The points are measured from the element's anchor, which the scene puts at the canvas centre.

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace fakeout {

class UIRandomSmoothMover : public engine::Component {
    ENGINE_COMPONENT(UIRandomSmoothMover)
public:
    // Margin kept free along each edge of the canvas, in canvas units.
    engine::Vec2 padding{50, 50};

    // A rest lasts between these, in seconds.
    static constexpr float kMinRest = 0.5f;
    static constexpr float kMaxRest = 2.5f;
    // A glide lasts between these, in seconds.
    static constexpr float kMinGlide = 1.0f;
    static constexpr float kMaxGlide = 3.0f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    // The current glide, for tools and tests.
    engine::Vec2 GlideStart() const { return startPosition; }
    engine::Vec2 GlideTarget() const { return targetPosition; }
    float GlideDuration() const { return moveDuration; }
    float GlideTime() const { return lerpTimer; }

private:
    engine::Vec2 GetRandomPositionInsideCanvas();
    engine::Vec2 CanvasSize() const;
    engine::Routine RandomMoveLoop();

    engine::Handle<engine::RectTransform> rectTransform;
    // The nearest canvas above the element; its rectangle bounds the points.
    engine::Handle<engine::Canvas> canvasRect;
    engine::Vec2 startPosition{};
    engine::Vec2 targetPosition{};
    float moveDuration = 0;
    float lerpTimer = 0;
    engine::RoutineHandle moveRoutine;
};

}  // namespace fakeout
