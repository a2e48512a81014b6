#pragma once
// Screen-space user interface: canvases, rectangle transforms, images, text, buttons, event
// triggers, sliders, scroll views, canvas groups and drag events. UI works at time scale 0.
// Pointer hits go to the topmost element (drawn last) first.
//
// Layout: a root Canvas covers the logical screen (Engine/Draw/Screen.h); its canvas units
// are logical pixels divided by scaleFactor(). Each RectTransform is placed in its parent's
// rectangle by anchors, pivot, anchoredPosition and sizeDelta; the object's Transform adds
// its local z rotation and local scale about the pivot (its local position is not used: UI
// elements are placed by anchoredPosition). Objects without a RectTransform pass their
// parent's rectangle through.
//
// Drawing order: root canvases by sortingOrder (CanvasesInDrawOrder), then each canvas's
// hierarchy depth first, a parent before its children, earlier siblings first.
//
// Pointer events (processed once per frame in the input phase, after the input module):
// every touch is a pointer (the desktop mouse is touch 0, see Input.h). Only elements with a
// raycast target (Image.raycastTarget, Text.raycastTarget) are hit; a CanvasGroup with
// blocksRaycasts false lets hits pass through its subtree. From the element hit, the events
// go to the nearest object upwards with an enabled PointerHandler (Button, EventTrigger,
// Slider) and the nearest with an enabled DragHandler (ScrollRect, Slider). The up goes to
// the object that got the down, wherever the pointer is then; the click follows the up when
// the pointer is released over the same handler object. A drag begins once the pointer has
// moved 10 logical pixels from its press; when the drag goes to another object than the
// press, the press gets its up at once and no click. Disabled components and inactive
// objects get no events. Buttons and sliders do nothing while not interactable or under a
// CanvasGroup with interactable false.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Draw/Sprite.h"
#include "Engine/Draw/TextAlign.h"

namespace engine {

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

// Components that want the mouse wheel (and touchpad scrolling) over their element implement
// this; the event's delta is the wheel's movement in steps, y > 0 away from the user.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEvent&) {}
};

// Components that want raw pointer events on their element implement this.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

// The root of a screen-space UI tree, laid out at a reference resolution and scaled to the window.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1920, 1080};
    int sortingOrder = 0;
    void Fields(FieldVisitor& f) override;
    // Logical screen pixels per canvas unit: the screen's height over the reference height.
    float scaleFactor() const;
    Vec2 size() const;  // canvas rectangle in canvas units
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
    Vec2 rectSize() const;  // size in canvas units after anchoring (before scale)
    // Rectangle in canvas units from the canvas's bottom-left corner: x, y, w, h.
    struct Rect {
        float x, y, w, h;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    // The element's rectangle with the scales of it and its parents applied; drawn rotated by
    // canvasRotationZ() about its centre.
    Rect CanvasRect() const;
    float localRotationZ() const;
    float canvasRotationZ() const;  // degrees, counter-clockwise, this element and its parents
    // From the element's own rectangle (origin at its pivot, canvas units before scale) to the
    // canvas, and back.
    Affine2 LocalToCanvas() const;
    Vec2 ScreenToLocal(Vec2 screenPixels) const;
    // True when the screen point lies inside the element's (rotated, scaled) rectangle.
    bool ContainsScreenPoint(Vec2 screenPixels) const;
    // The root canvas above this element; nullptr when there is none.
    Canvas* canvas() const;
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
class Button : public Component, public PointerHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    // The keyboard focus starts here when its panel comes up (else on the first button in
    // reading order).
    bool defaultFocus = false;
    Event onClick;
    void Fields(FieldVisitor& f) override;
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    void OnPointerClick(const PointerEvent& e) override;
};

// Pointer down/up bound to methods; the up goes to the element that got the down, even if
// the finger slid off. One target per finger. Bound methods take no argument or a
// const PointerEvent&.
class EventTrigger : public Component, public PointerHandler {
    ENGINE_COMPONENT(EventTrigger)
public:
    Event onPointerDown;
    Event onPointerUp;
    Event onPointerClick;
    void Fields(FieldVisitor& f) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
};

// A horizontal slider, left to right. value is kept inside minValue..maxValue and fillRect's
// right anchor follows the normalised value (its horizontal sizeDelta and offset are zeroed, so
// the fill never reaches past the slider's own rectangle) (applied by SetValue, and after Update when the
// field was written directly). An interactable slider follows the pointer.
class Slider : public Component, public PointerHandler, public DragHandler {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    Handle<RectTransform> fillRect;
    bool interactable = false;
    void Fields(FieldVisitor& f) override;
    void SetValue(float v);
    float normalizedValue() const;

    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void FollowPointer(Vec2 screen);
    float applied_ = 0;
    bool hasApplied_ = false;
};

// Vertical scrolling of its content; verticalNormalizedPosition 0 is the bottom, 1 the top:
// at 1 the content's top edge is at the viewport's top edge, at 0 its bottom edge at the
// viewport's bottom edge. Without a viewport the scroll view's own rectangle is the view.
// Writing the field directly takes effect after Update (LateUpdate); dragging moves the
// content within its range and updates the field.
// What the scroll view holds is drawn and hit only inside the view (clipped).
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    float verticalNormalizedPosition = 1;
    float scrollSensitivity = 60;  // canvas units per wheel step
    void Fields(FieldVisitor& f) override;
    void SetVerticalNormalizedPosition(float v);
    // Scrolls the least distance that brings the element (inside the content) into the view.
    void ScrollIntoView(const RectTransform& element);
    // The rectangle that clips the content (the viewport, or the scroll view itself).
    const GameObject* view() const;

    void LateUpdate() override;
    // Of several fingers dragging at once (two-finger scrolling) one moves it, so that two
    // fingers together scroll as far as one; when it lifts, another still dragging takes over.
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

private:
    struct Span {
        float top = 0, range = 0, parentScale = 1;
        bool valid = false;
    };
    Span Measure() const;  // content top minus view top, and the scroll range (canvas units)
    void MoveTop(float top, const Span& s);
    float applied_ = 0;
    bool hasApplied_ = false;
    int dragPointer_ = -1;
};

// Clips the drawing and the pointer hits of everything below its object to its rectangle.
class RectMask : public Component {
    ENGINE_COMPONENT(RectMask)
public:
    void Fields(FieldVisitor&) override {}
};

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    void Fields(FieldVisitor& f) override;
};

// --- queries --------------------------------------------------------------------------------

// Root canvases of the active and long-lived scenes that are active and enabled, bottom first.
std::vector<Canvas*> CanvasesInDrawOrder(Runtime& runtime);
// The topmost raycast target under a screen point, or nullptr.
GameObject* RaycastUI(Runtime& runtime, Vec2 screenPos);
// True when a raycast target of the UI lies under the screen point (world-touch puzzles).
bool IsPointerOverUI(Runtime& runtime, Vec2 screenPos);
// Product of the alphas of the enabled canvas groups on the object and above it.
float CanvasGroupAlpha(const GameObject& object);
// False when an enabled canvas group on the object or above it is not interactable.
bool CanvasGroupsInteractable(const GameObject& object);

// Keyboard and controller navigation (active while the input is in menu mode, Input.h): the
// arrows move a focus between the buttons that a tap could press (and the rows of a scroll
// view that holds one of them, scrolled into view when focused); Submit presses the focused
// button, or the only one; Cancel is left to the game. The focus is shown once a key or
// controller has been used and hidden again by a touch or click.
std::vector<Button*> NavigableButtons(Runtime& runtime);
// The focused button when the focus is shown; nullptr otherwise.
Button* FocusedButton(Runtime& runtime);
void SetFocusedButton(Runtime& runtime, Button* button);
// The game switches navigation off while something else reads the keys (a dialogue box).
void SetUINavigationEnabled(Runtime& runtime, bool enabled);

// Adds the UI module (pointer routing to canvases); install after the input module.
void InstallUI(Runtime& runtime);

}  // namespace engine
