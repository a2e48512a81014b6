/*
 * Works out where UI elements lie and which one a screen point hits. ui::FrameOf climbs from an
 * element to its root canvas and, on the way back down, combines the anchors, rotation and scale
 * of each level into one matrix to canvas units. The RectTransform geometry queries build on it
 * and keep no cached result, so each call walks the ancestors again and sees the current field
 * values. RaycastUI gathers the targets of each root canvas with their clips, then tests them in
 * reverse drawing order.
 */
#include <algorithm>

#include "Engine/Draw/Screen.h"
#include "Engine/UI/UILayout.h"

namespace engine {

// --- Canvas -------------------------------------------------------------------------------

void Canvas::Fields(FieldVisitor& f) {
    f("referenceResolution", referenceResolution);
    f("sortingOrder", sortingOrder);
}

float Canvas::scaleFactor() const {
    // Matches the height, as the game's canvases are laid out for a landscape phone.
    if (referenceResolution.y <= 0) return 1;
    return static_cast<float>(GetScreen(gameObject()->runtime()).height()) / referenceResolution.y;
}

Vec2 Canvas::size() const {
    // With a positive reference height only the width varies with the screen. A 1600x720 screen at
    // reference height 1080 has factor 2/3, so the canvas is 2400x1080 units.
    return GetScreen(gameObject()->runtime()).size() / scaleFactor();
}

ENGINE_REGISTER_COMPONENT(Canvas);

// --- layout -------------------------------------------------------------------------------

namespace ui {

bool IsRootCanvas(const GameObject& object) {
    if (!object.GetComponent<Canvas>()) return false;
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The walk goes on past the first canvas found, so the outermost one wins. A nested canvas
// therefore does not supply the scale factor.
Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

float ScaleFactorOf(const GameObject& object) {
    Canvas* c = RootCanvasOf(object);
    return c ? c->scaleFactor() : 1.0f;
}

Frame FrameOf(const GameObject& object) {
    // The root's frame starts at its bottom-left corner with an identity matrix. A RectTransform
    // or Transform on the root canvas object itself has no effect on layout, which also ends the
    // recursion here.
    if (IsRootCanvas(object)) {
        Canvas* c = object.GetComponent<Canvas>();
        return Frame{Affine2{}, c->size(), Vec2{0, 0}, c};
    }
    Frame parent;
    if (object.parent()) {
        parent = FrameOf(*object.parent());
    } else {
        // Outside any canvas: the logical screen at one unit per pixel.
        parent.size = GetScreen(object.runtime()).size();
    }
    const Transform& t = object.transform();
    auto* rt = object.GetComponent<RectTransform>();
    // The parent's size and pivot pass through unchanged, but the object's own local matrix still
    // applies to everything below it.
    if (!rt) return Frame{parent.toCanvas * t.LocalMatrix(), parent.size, parent.pivot, parent.canvas};

    Vec2 span = rt->anchorMax - rt->anchorMin;
    // With equal anchors the span is zero and sizeDelta is the whole size. With anchors 0 to 1 in
    // a parent 400 wide, a sizeDelta of -20 gives 380.
    Vec2 size = Mul(parent.size, span) + rt->sizeDelta;
    // A frame's origin is its pivot, so the parent's lower-left corner lies at minus pivot times
    // size.
    Vec2 parentMin = -Mul(parent.pivot, parent.size);
    // Parent width 400 and pivot 0.5 put parentMin at -200. Anchors 0.25 to 0.75 with own pivot
    // 0.5 add 400 * (0.25 + 0.5 * 0.5) = 200, so an anchoredPosition of 10 places the pivot at x =
    // 10.
    Vec2 pivotPoint =
        parentMin + Mul(parent.size, rt->anchorMin + Mul(span, rt->pivot)) + rt->anchoredPosition;
    float rad = t.localEulerAngles().z * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec3 s = t.localScale();
    // Scales first, then rotates, then moves the origin to the pivot point, so turning or scaling
    // an element leaves its pivot in place.
    Affine2 local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, pivotPoint.x, pivotPoint.y};
    return Frame{parent.toCanvas * local, size, rt->pivot, parent.canvas};
}

}  // namespace ui

// --- RectTransform ------------------------------------------------------------------------

void RectTransform::Fields(FieldVisitor& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

Vec2 RectTransform::rectSize() const {
    return ui::FrameOf(*gameObject()).size;
}

RectTransform::Rect RectTransform::CanvasRect() const {
    ui::Frame fr = ui::FrameOf(*gameObject());
    // The offset runs from pivot to centre: pivot 0 and width 100 give 50. The matrix then carries
    // it through the rotation and scale of the element and its parents.
    Vec2 centre = fr.toCanvas.Apply(ui::Mul(Vec2{0.5f, 0.5f} - fr.pivot, fr.size));
    float w = fr.size.x * ui::ColumnLength(fr.toCanvas.a, fr.toCanvas.b);
    float h = fr.size.y * ui::ColumnLength(fr.toCanvas.c, fr.toCanvas.d);
    return Rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

float RectTransform::localRotationZ() const {
    return gameObject()->transform().localEulerAngles().z;
}

float RectTransform::canvasRotationZ() const {
    Affine2 m = ui::FrameOf(*gameObject()).toCanvas;
    // Takes the angle of the transformed x axis, so a negative x scale shows up as a half turn.
    return std::atan2(m.b, m.a) * kRad2Deg;
}

Affine2 RectTransform::LocalToCanvas() const {
    return ui::FrameOf(*gameObject()).toCanvas;
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPixels) const {
    ui::Frame fr = ui::FrameOf(*gameObject());
    float k = fr.canvas ? fr.canvas->scaleFactor() : 1.0f;
    return fr.toCanvas.Inverse().Apply(screenPixels / k);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPixels) const {
    ui::Frame fr = ui::FrameOf(*gameObject());
    float k = fr.canvas ? fr.canvas->scaleFactor() : 1.0f;
    Vec2 p = fr.toCanvas.Inverse().Apply(screenPixels / k);
    // In local space the rectangle runs from -pivot * size to (1 - pivot) * size, for example -50
    // to 50 for size 100 and pivot 0.5. Points on the edges count as inside.
    Vec2 lo = -ui::Mul(fr.pivot, fr.size);
    Vec2 hi = lo + fr.size;
    // Rectangles with a negative size (sizeDelta shrinking past the anchors) hold no point.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Canvas* RectTransform::canvas() const {
    return ui::RootCanvasOf(*gameObject());
}

ENGINE_REGISTER_COMPONENT(RectTransform);

// --- queries ------------------------------------------------------------------------------

std::vector<Canvas*> CanvasesInDrawOrder(Runtime& runtime) {
    std::vector<Canvas*> out;
    for (Canvas* c : runtime.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && ui::IsRootCanvas(*c->gameObject())) out.push_back(c);
    // A stable sort keeps canvases with equal sortingOrder in the order they were found, so
    // drawing and hit testing agree on which is on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {

bool IsRaycastTarget(const GameObject& o) {
    if (!o.GetComponent<RectTransform>()) return false;
    for (auto* img : o.GetComponents<Image>())
        if (img->enabled() && img->raycastTarget) return true;
    for (auto* txt : o.GetComponents<Text>())
        if (txt->enabled() && txt->raycastTarget) return true;
    return false;
}

bool BlocksRaycasts(const GameObject& o) {
    for (auto* g : o.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

struct Target {
    GameObject* object;
    ui::Clip clip;
};

// Raycast targets of one canvas in drawing order (bottom first), each with its clip.
void CollectTargets(GameObject& o, const ui::Clip& clip, std::vector<Target>& out) {
    // Returning here drops the whole subtree, so a nested group that does block raycasts cannot
    // bring its elements back.
    if (!o.activeInHierarchy() || !BlocksRaycasts(o)) return;
    if (IsRaycastTarget(o)) out.push_back({&o, clip});
    // The object's own mask narrows only what its children get; the object itself was recorded
    // with the inherited clip.
    ui::Clip inner = ui::ChildClip(o, clip);
    for (auto& ch : o.children()) CollectTargets(*ch, inner, out);
}

}  // namespace

namespace ui {

Clip Clip::Intersect(const RectTransform::Rect& r) const {
    Clip c;
    c.on = true;
    // A clip that is off sets no limit, so the first rectangle is taken as it is.
    if (!on) {
        c.rect = r;
        return c;
    }
    float x0 = std::max(rect.x, r.x), y0 = std::max(rect.y, r.y);
    float x1 = std::min(rect.x + rect.w, r.x + r.w), y1 = std::min(rect.y + rect.h, r.y + r.h);
    // Spans 0 to 100 and 60 to 150 give x = 60 and w = 40. Disjoint spans would give a negative
    // extent, which is clamped to zero.
    c.rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return c;
}

Clip ChildClip(const GameObject& o, const Clip& clip) {
    Clip c = clip;
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled())
        if (auto* rt = o.GetComponent<RectTransform>()) c = c.Intersect(rt->CanvasRect());
    if (auto* scroll = o.GetComponent<ScrollRect>(); scroll && scroll->enabled())
        if (auto* rt = scroll->view()->GetComponent<RectTransform>()) c = c.Intersect(rt->CanvasRect());
    return c;
}

}  // namespace ui

GameObject* RaycastUI(Runtime& runtime, Vec2 screenPos) {
    auto canvases = CanvasesInDrawOrder(runtime);
    std::vector<Target> targets;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        targets.clear();
        CollectTargets(*(*it)->gameObject(), ui::Clip{}, targets);
        float k = (*it)->scaleFactor();
        // Clips are in canvas units, while ContainsScreenPoint takes screen pixels and divides by
        // the scale itself. Passing it canvasPoint would scale twice.
        Vec2 canvasPoint = k > 0 ? screenPos / k : screenPos;
        for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
            // What a mask or a scroll view cuts away cannot be pressed either.
            if (t->clip.on && !t->clip.rect.Contains(canvasPoint)) continue;
            // The RectTransform is present because IsRaycastTarget rejects objects without one.
            if (t->object->GetComponent<RectTransform>()->ContainsScreenPoint(screenPos)) return t->object;
        }
    }
    return nullptr;
}

bool IsPointerOverUI(Runtime& runtime, Vec2 screenPos) {
    return RaycastUI(runtime, screenPos) != nullptr;
}

float CanvasGroupAlpha(const GameObject& object) {
    float a = 1;
    // Several groups multiply, even on one object: two alphas of 0.5 give 0.25, and with no
    // enabled group the result stays 1.
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroupsInteractable(const GameObject& object) {
    // One enabled group that is not interactable decides the result; a nearer group cannot
    // override it.
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
