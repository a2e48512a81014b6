#pragma once
// Screen-space user interface: canvases, rectangle transforms, images, text, buttons, event
// triggers, sliders, scroll views, canvas groups and drag events. UI works at time scale 0.
// Pointer hits go to the topmost element (drawn last) first.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Render/Renderers.h"
#include "Engine/Render/Sprite.h"

namespace engine {

// The root of a screen-space UI tree, laid out at a reference resolution and scaled to the window.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1920, 1080};
    int sortingOrder = 0;
    void Fields(FieldVisitor& f) override;
    float scaleFactor() const;  // window pixels per reference pixel
    Vec2 size() const;          // canvas rectangle in canvas units
};

// Placement of a UI element in its parent rectangle (canvas units).
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    void Fields(FieldVisitor& f) override;
    Vec2 rectSize() const;     // size in canvas units after anchoring
    // Rectangle in canvas units from the canvas's bottom-left corner: x, y, w, h.
    struct Rect { float x, y, w, h; bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; } };
    Rect CanvasRect() const;
    float localRotationZ() const;
};

class Image : public Component {
    ENGINE_COMPONENT(Image)
public:
    Sprite sprite;
    Color color = Color::White();
    bool raycastTarget = true;
    void Fields(FieldVisitor& f) override;
};

class Text : public Component {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;
    void Fields(FieldVisitor& f) override;
};

// Click fires on release over the button that got the press.
class Button : public Component {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    Event onClick;
    void Fields(FieldVisitor& f) override;
};

// Pointer down/up bound to methods; the up goes to the element that got the down, even if
// the finger slid off. One target per finger.
class EventTrigger : public Component {
    ENGINE_COMPONENT(EventTrigger)
public:
    Event onPointerDown;
    Event onPointerUp;
    Event onPointerClick;
    void Fields(FieldVisitor& f) override;
};

class Slider : public Component {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    Handle<RectTransform> fillRect;
    bool interactable = false;
    void Fields(FieldVisitor& f) override;
    void SetValue(float v);
};

// Vertical scrolling of its content; verticalNormalizedPosition 0 is the bottom, 1 the top.
class ScrollRect : public Component {
    ENGINE_COMPONENT(ScrollRect)
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    float verticalNormalizedPosition = 1;
    void Fields(FieldVisitor& f) override;
    void SetVerticalNormalizedPosition(float v);
};

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    void Fields(FieldVisitor& f) override;
};

// A pointer event handed to UI handlers (positions in screen pixels, origin bottom left).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
};

// Components that want drag events implement this (found by dynamic_cast on the hit element).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

// Components that want raw pointer events on their element implement this.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace engine
