#pragma once
// Layout helpers shared by the UI sources: the frame of an element in canvas units.

#include "Engine/UI/UI.h"

namespace engine::ui {

// An element's own space: origin at its pivot, axes before its rotation and scale.
struct Frame {
    Affine2 toCanvas;  // own space to canvas units
    Vec2 size{};       // rectangle size in own units
    Vec2 pivot{};      // pivot as a fraction of size (own rectangle starts at -pivot * size)
    Canvas* canvas = nullptr;
};

// The root canvas that owns this object (nearest ancestor-or-self Canvas with no Canvas above).
Canvas* RootCanvasOf(const GameObject& object);
bool IsRootCanvas(const GameObject& object);
Frame FrameOf(const GameObject& object);
// Canvas units to screen pixels of the canvas above the object.
float ScaleFactorOf(const GameObject& object);

// A clip rectangle in canvas units; `on` false clips nothing.
struct Clip {
    bool on = false;
    RectTransform::Rect rect{0, 0, 0, 0};
    Clip Intersect(const RectTransform::Rect& r) const;
};
// The clip that the object applies to its children: its own RectMask's rectangle or its
// ScrollRect's view, intersected with `clip` (the clip the object itself is under).
Clip ChildClip(const GameObject& object, const Clip& clip);

inline Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline float ColumnLength(float a, float b) {
    return std::sqrt(a * a + b * b);
}

}  // namespace engine::ui
