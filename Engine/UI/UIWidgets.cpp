// Images, text labels, buttons, event triggers, sliders, scroll views and canvas groups.

#include "Engine/UI/UILayout.h"

namespace engine {

// --- Image, Text, CanvasGroup -------------------------------------------------------------

void Image::Fields(FieldVisitor& f) {
    f("sprite", sprite);
    f("color", color);
    f("raycastTarget", raycastTarget);
}
ENGINE_REGISTER_COMPONENT(Image);

void Text::Fields(FieldVisitor& f) {
    f("text", text);
    f("color", color);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("bold", bold);
    f("raycastTarget", raycastTarget);
}
ENGINE_REGISTER_COMPONENT(Text);

void CanvasGroup::Fields(FieldVisitor& f) {
    f("alpha", alpha);
    f("blocksRaycasts", blocksRaycasts);
    f("interactable", interactable);
}
ENGINE_REGISTER_COMPONENT(CanvasGroup);

// --- Button -------------------------------------------------------------------------------

void Button::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("defaultFocus", defaultFocus);
    f("onClick", onClick);
}

// The button's own flag and the canvas groups must both allow it. NavigableButtons asks the same
// question, so a button refused here gets no keyboard focus either.
bool Button::IsInteractable() const {
    return interactable && CanvasGroupsInteractable(*gameObject());
}

void Button::OnPointerClick(const PointerEvent&) {
    // Pointer routing sends clicks without asking about interactability, and keyboard submit calls
    // this method directly, so this check covers both.
    if (IsInteractable()) onClick.Invoke();
}
ENGINE_REGISTER_COMPONENT(Button);

// --- EventTrigger -------------------------------------------------------------------------

void EventTrigger::Fields(FieldVisitor& f) {
    f("onPointerDown", onPointerDown);
    f("onPointerUp", onPointerUp);
    f("onPointerClick", onPointerClick);
}
void EventTrigger::OnPointerDown(const PointerEvent& e) {
    // Unlike a Button, a trigger forwards its events without consulting the canvas groups'
    // interactable state.
    onPointerDown.Invoke(EventArgs::With(e));
}
void EventTrigger::OnPointerUp(const PointerEvent& e) {
    onPointerUp.Invoke(EventArgs::With(e));
}
void EventTrigger::OnPointerClick(const PointerEvent& e) {
    onPointerClick.Invoke(EventArgs::With(e));
}
ENGINE_REGISTER_COMPONENT(EventTrigger);

// --- Slider -------------------------------------------------------------------------------

void Slider::Fields(FieldVisitor& f) {
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("value", value);
    f("fillRect", fillRect);
    f("interactable", interactable);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 down to 0, a value of 2.5 gives
    // (2.5 - 10) / (0 - 10) = 0.75.
    if (maxValue == minValue) return 0;
    return mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = mathf::Clamp(v, lo, hi);
    if (RectTransform* fill = fillRect.Get()) {
        // The fill covers exactly the left part of the slider: its horizontal size and offset
        // come from the anchors alone, or a scene's width would be added to the stretch.
        fill->anchorMin.x = 0;
        // Reads `value`, so the clamped value must be stored first. With a range of 0 to 200, 50
        // puts the right anchor at 0.25.
        fill->anchorMax.x = normalizedValue();
        fill->sizeDelta.x = 0;
        fill->anchoredPosition.x = 0;
    }
    applied_ = value;
    hasApplied_ = true;
}

void Slider::Start() {
    SetValue(value);
}

void Slider::LateUpdate() {
    // Catches code that writes `value` directly. SetValue stores the clamped result in both
    // fields, so an out-of-range write is corrected once and then stays quiet.
    if (!hasApplied_ || value != applied_) SetValue(value);
}

void Slider::FollowPointer(Vec2 screen) {
    // Checked on every event, so a slider disabled in mid-drag stops following the pointer.
    if (!interactable || !CanvasGroupsInteractable(*gameObject())) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    ui::Frame fr = ui::FrameOf(*gameObject());
    if (fr.size.x <= 0) return;
    Vec2 p = rt->ScreenToLocal(screen);
    // The local point is measured from the pivot; adding pivot * width measures it from the left
    // edge. Width 200, pivot 0.5 and x = 50 give (50 + 100) / 200 = 0.75.
    float t = mathf::Clamp01((p.x + fr.pivot.x * fr.size.x) / fr.size.x);
    SetValue(mathf::LerpUnclamped(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    FollowPointer(e.position);
}
void Slider::OnDrag(const PointerEvent& e) {
    FollowPointer(e.position);
}
ENGINE_REGISTER_COMPONENT(Slider);

// --- ScrollRect ---------------------------------------------------------------------------

void ScrollRect::Fields(FieldVisitor& f) {
    f("content", content);
    f("viewport", viewport);
    f("verticalNormalizedPosition", verticalNormalizedPosition);
    f("scrollSensitivity", scrollSensitivity);
}

const GameObject* ScrollRect::view() const {
    return viewport ? viewport->gameObject() : gameObject();
}

// Measures in canvas units: `top` is how far the content's top lies above the view's, `range` how
// much taller the content is. Callers must check `valid` before using the result.
ScrollRect::Span ScrollRect::Measure() const {
    Span s;
    RectTransform* c = content.Get();
    if (!c) return s;
    const GameObject* view = this->view();
    if (!view->GetComponent<RectTransform>()) return s;
    auto top = [](const ui::Frame& f) { return f.toCanvas.Apply({0, (1 - f.pivot.y) * f.size.y}).y; };
    auto height = [](const ui::Frame& f) { return f.size.y * ui::ColumnLength(f.toCanvas.c, f.toCanvas.d); };
    ui::Frame cf = ui::FrameOf(*c->gameObject());
    ui::Frame vf = ui::FrameOf(*view);
    s.top = top(cf) - top(vf);
    s.range = height(cf) - height(vf);
    if (const GameObject* p = c->gameObject()->parent()) {
        ui::Frame pf = ui::FrameOf(*p);
        // anchoredPosition is in the parent's units, so canvas distances are divided by this
        // scale; a scale near zero makes the span invalid.
        s.parentScale = ui::ColumnLength(pf.toCanvas.c, pf.toCanvas.d);
    }
    s.valid = s.parentScale > 1e-6f;
    return s;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    verticalNormalizedPosition = mathf::Clamp01(v);
    // Recorded before measuring, so a span that is not valid does not make LateUpdate retry each
    // frame.
    applied_ = verticalNormalizedPosition;
    hasApplied_ = true;
    Span s = Measure();
    if (!s.valid) return;
    // At 1 the content's top meets the view's top; at 0 it sits `range` higher.
    float wanted = (1 - verticalNormalizedPosition) * s.range;
    // Moves by the difference from the measured place, whatever the anchors are. With range 600,
    // position 0.25 wants 450; from top 150 at parent scale 2 that adds 150.
    content->anchoredPosition.y += (wanted - s.top) / s.parentScale;
}

void ScrollRect::LateUpdate() {
    if (!hasApplied_ || verticalNormalizedPosition != applied_)
        SetVerticalNormalizedPosition(verticalNormalizedPosition);
}

// Needs a valid span with a positive range, since it divides by both. Updating the position and
// `applied_` together keeps LateUpdate from moving the content again.
void ScrollRect::MoveTop(float top, const Span& s) {
    top = mathf::Clamp(top, 0.0f, s.range);
    content->anchoredPosition.y += (top - s.top) / s.parentScale;
    verticalNormalizedPosition = 1 - top / s.range;
    applied_ = verticalNormalizedPosition;
    hasApplied_ = true;
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    // The first pointer owns the drag, so a second finger cannot add its movement; a negative id
    // means no owner.
    if (dragPointer_ < 0) dragPointer_ = e.pointerId;
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    if (e.pointerId == dragPointer_) dragPointer_ = -1;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    // After the owner lifts, another finger still dragging takes over on its next move.
    if (dragPointer_ < 0) dragPointer_ = e.pointerId;
    if (e.pointerId != dragPointer_) return;
    Span s = Measure();
    if (!s.valid || s.range <= 0) return;
    float k = ui::ScaleFactorOf(*gameObject());
    // The delta is in screen pixels: 30 pixels at scale factor 2 move the content 15 canvas units.
    MoveTop(s.top + e.delta.y / k, s);
}

void ScrollRect::OnScroll(const PointerEvent& e) {
    Span s = Measure();
    if (!s.valid || s.range <= 0) return;
    // The wheel turned away from the user shows what is above: the content moves down.
    MoveTop(s.top - e.delta.y * scrollSensitivity, s);
}

void ScrollRect::ScrollIntoView(const RectTransform& element) {
    Span s = Measure();
    if (!s.valid || s.range <= 0) return;
    const GameObject* v = view();
    auto* viewRect = v->GetComponent<RectTransform>();
    if (!viewRect) return;
    RectTransform::Rect vr = viewRect->CanvasRect(), er = element.CanvasRect();
    // A little room around the element, for the focus frame drawn just outside it.
    constexpr float kMargin = 20;
    // Widens the rectangle at both ends; y grows upwards.
    er = {er.x, er.y - kMargin, er.w, er.h + 2 * kMargin};
    float top = s.top;
    // Moves only as far as needed. With the view's top at 500 and the widened element's at 580,
    // `top` drops by 80. Testing this side first favours the upper edge of an element taller than
    // the view.
    if (er.y + er.h > vr.y + vr.h)
        top -= (er.y + er.h) - (vr.y + vr.h);  // above the view: move the content down
    else if (er.y < vr.y)
        top += vr.y - er.y;
    if (top != s.top) MoveTop(top, s);
}
ENGINE_REGISTER_COMPONENT(ScrollRect);

ENGINE_REGISTER_COMPONENT(RectMask);

}  // namespace engine
