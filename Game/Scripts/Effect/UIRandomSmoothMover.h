#pragma once
// Makes a UI element wander over its canvas: it starts at a random point, rests a moment,
// glides with a smooth start and stop to another random point, rests again, and so on.
// The points are measured from the element's anchor, which the scene puts at the canvas centre.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/UI/UI.h"

namespace fakeout {

class UIRandomSmoothMover : public engine::Component {
    ENGINE_COMPONENT(UIRandomSmoothMover)
private:
    engine::Handle<engine::RectTransform> rectTransform;
    // The nearest canvas above the element; its rectangle bounds the points.
    engine::Handle<engine::Canvas> canvasRect;
    engine::Vec2 startPosition{};
    engine::Vec2 targetPosition{};
    float moveDuration = 0;
    float lerpTimer = 0;

public:
    // Margin kept free along each edge of the canvas, in canvas units.
    engine::Vec2 padding{50, 50};

    static constexpr float kMinRest = 0.5f;
    static constexpr float kMaxRest = 2.5f;
    static constexpr float kMinGlide = 1.0f;
    static constexpr float kMaxGlide = 3.0f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    // The current glide, for tools and tests.
    engine::Vec2 glideStart() const { return startPosition; }
    engine::Vec2 glideTarget() const { return targetPosition; }
    float glideDuration() const { return moveDuration; }
    float glideTime() const { return lerpTimer; }

private:
    engine::Vec2 GetRandomPositionInsideCanvas();
    engine::Vec2 CanvasSize() const;
    engine::Routine RandomMoveLoop();

    engine::RoutineHandle moveRoutine;
};

}  // namespace fakeout
