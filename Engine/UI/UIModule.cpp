// Pointer routing: every touch (the desktop mouse included) is a pointer that presses, drags
// and releases UI elements, processed after the input module in the input phase of the frame.

#include <algorithm>
#include <cmath>
#include <map>

#include "Engine/Draw/Screen.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/UILayout.h"

namespace engine {

namespace {

constexpr float kDragThreshold = 10;  // logical pixels from the press before a drag begins

template <class I>
GameObject* HandlerObject(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && !c->IsDestroyed() && dynamic_cast<I*>(c.get())) return o;
    return nullptr;
}

// Calls fn on every enabled handler of the object; a handler may disable or destroy others.
template <class I, class F>
void Send(GameObject* o, F fn) {
    if (!o || !o->activeInHierarchy()) return;
    std::vector<Handle<Component>> handlers;
    for (auto& c : o->components())
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (c && c->isActiveAndEnabled() && !c->IsDestroyed()) fn(*dynamic_cast<I*>(c));
    }
}

class UIModule : public Module {
public:
    // The input module is made now if there is none (adding a module while the frame loop walks
    // them would invalidate its walk), and kept: only a runtime without one adds one.
    explicit UIModule(Runtime& runtime) : runtime_(runtime), input_(Input(runtime)) { GetScreen(runtime_); }

    void ProcessInput() override {
        InputState& in = input_;
        std::vector<int> seen;
        for (int i = 0; i < in.touchCount(); ++i) {
            Touch t = in.GetTouch(i);
            seen.push_back(t.fingerId);
            switch (t.phase) {
                case TouchPhase::Began:
                    Press(t);
                    break;
                case TouchPhase::Moved:
                    Move(t);
                    break;
                case TouchPhase::Stationary:
                    break;
                case TouchPhase::Ended:
                    Release(t, false);
                    break;
                case TouchPhase::Canceled:
                    Release(t, true);
                    break;
            }
        }
        // A pointer whose touch vanished without an end (a scene change, a lost device).
        std::erase_if(pointers_, [&](const auto& kv) {
            return std::find(seen.begin(), seen.end(), kv.first) == seen.end();
        });
        if (Vec2 d = in.scrollDelta(); d.x != 0 || d.y != 0) Scroll(in.mousePosition(), d);
        Navigate(in);
    }

    Button* focused() const {
        Button* b = focus_.Get();
        return b && visible_ && active_ && b->isActiveAndEnabled() ? b : nullptr;
    }
    void SetFocus(Button* b) {
        focus_.Reset(b);
        visible_ = b != nullptr;
    }
    bool navigationEnabled = true;

private:
    void Scroll(Vec2 at, Vec2 delta) {
        GameObject* target = HandlerObject<ScrollHandler>(RaycastUI(runtime_, at));
        PointerEvent e;
        e.position = at;
        e.delta = delta;
        Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
    }

    static Vec2 Centre(const Button& b) {
        RectTransform::Rect r = b.gameObject()->GetComponent<RectTransform>()->CanvasRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }

    static Button* Default(const std::vector<Button*>& buttons) {
        for (Button* b : buttons)
            if (b->defaultFocus) return b;
        return buttons.empty() ? nullptr : buttons.front();
    }

    // The nearest button in the direction, favouring those in line with the focus.
    static Button* Neighbour(const std::vector<Button*>& buttons, Button* from, Vec2 dir) {
        Vec2 c = Centre(*from);
        Button* best = nullptr;
        float bestScore = 0;
        for (Button* b : buttons) {
            if (b == from) continue;
            Vec2 v = Centre(*b) - c;
            float along = Vec2::Dot(v, dir);
            if (along <= 1) continue;
            float across = std::fabs(v.x * dir.y - v.y * dir.x);
            float score = along + 2 * across;
            if (!best || score < bestScore) {
                best = b;
                bestScore = score;
            }
        }
        return best;
    }

    void Navigate(InputState& in) {
        active_ = in.menuMode() && navigationEnabled;
        if (!active_) return;
        // A touch or a click hides the focus; the next key shows it again.
        for (int i = 0; i < in.touchCount(); ++i)
            if (in.GetTouch(i).phase == TouchPhase::Began) visible_ = false;
        bool submit = false;
        Vec2 dir{};
        if (in.MayHaveUiCommandDown()) {
            auto pressed = [&](UiCommand c) { return in.GetUiCommandDown(c); };
            submit = pressed(UiCommand::Submit);
            if (pressed(UiCommand::Up)) dir = {0, 1};
            if (pressed(UiCommand::Down)) dir = {0, -1};
            if (pressed(UiCommand::Left)) dir = {-1, 0};
            if (pressed(UiCommand::Right)) dir = {1, 0};
        }
        const bool move = dir.x != 0 || dir.y != 0;
        if (!submit && !move && !visible_) return;

        std::vector<Button*> buttons = NavigableButtons(runtime_);
        Button* f = focus_.Get();
        if (f && std::find(buttons.begin(), buttons.end(), f) == buttons.end()) f = nullptr;
        // Shown focus follows a new panel to its default button.
        if (!f && visible_) f = Default(buttons);
        if (submit) {
            if (f && visible_) {
                PressButton(*f);
                return;
            }
            if (buttons.size() == 1) {
                PressButton(*buttons.front());
                return;
            }
            if (!f) f = Default(buttons);
        } else if (move) {
            if (!f)
                f = Default(buttons);
            else if (visible_)
                if (Button* n = Neighbour(buttons, f, dir)) f = n;
        }
        // A key on a screen without buttons (a loading screen) keeps the keyboard mode.
        if (f) visible_ = true;
        focus_.Reset(f);
        if (f) RevealInScrollViews(*f);
    }

    static void RevealInScrollViews(Button& b) {
        auto* rt = b.gameObject()->GetComponent<RectTransform>();
        for (GameObject* o = b.gameObject()->parent(); o; o = o->parent())
            if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->isActiveAndEnabled())
                sr->ScrollIntoView(*rt);
    }

    // As a tap would: the button checks that it can be pressed.
    static void PressButton(Button& b) {
        PointerEvent e;
        e.position = Centre(b) * ui::ScaleFactorOf(*b.gameObject());
        b.OnPointerClick(e);
    }

    struct Pointer {
        Handle<GameObject> press;
        Handle<GameObject> drag;
        Vec2 pressPosition{};
        bool dragging = false;
        bool eligibleForClick = false;
    };

    PointerEvent EventFor(const Touch& t, const Pointer& p) const {
        PointerEvent e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        e.pressPosition = p.pressPosition;
        return e;
    }

    void Press(const Touch& t) {
        if (pointers_.count(t.fingerId)) Release(t, true);
        Pointer& p = pointers_[t.fingerId];
        p.pressPosition = t.position;
        GameObject* hit = RaycastUI(runtime_, t.position);
        p.press.Reset(HandlerObject<PointerHandler>(hit));
        p.drag.Reset(HandlerObject<DragHandler>(hit));
        p.eligibleForClick = true;
        PointerEvent e = EventFor(t, p);
        Send<PointerHandler>(p.press.Get(), [&](PointerHandler& h) { h.OnPointerDown(e); });
    }

    void Move(const Touch& t) {
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) return;
        Pointer& p = it->second;
        PointerEvent e = EventFor(t, p);
        if (!p.dragging && p.drag && (t.position - p.pressPosition).Length() >= kDragThreshold) {
            p.dragging = true;
            Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnBeginDrag(e); });
            // A drag taken by another object (a scroll view under a button) ends the press.
            if (p.press && p.press.Get() != p.drag.Get()) {
                Send<PointerHandler>(p.press.Get(), [&](PointerHandler& h) { h.OnPointerUp(e); });
                p.press.Reset();
                p.eligibleForClick = false;
            }
        }
        if (p.dragging) Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnDrag(e); });
    }

    void Release(const Touch& t, bool canceled) {
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) return;
        Pointer p = it->second;
        pointers_.erase(it);
        PointerEvent e = EventFor(t, p);
        GameObject* under = HandlerObject<PointerHandler>(RaycastUI(runtime_, t.position));
        GameObject* press = p.press.Get();
        Send<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerUp(e); });
        if (!canceled && p.eligibleForClick && press && press == under)
            Send<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerClick(e); });
        if (p.dragging) Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(e); });
    }

    Runtime& runtime_;
    InputState& input_;
    std::map<int, Pointer> pointers_;
    Handle<Button> focus_;
    bool visible_ = false;
    bool active_ = false;
};

}  // namespace

std::vector<Button*> NavigableButtons(Runtime& runtime) {
    std::vector<Button*> reachable, rows;
    for (Button* b : runtime.FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        GameObject* o = b->gameObject();
        auto* rt = o->GetComponent<RectTransform>();
        Canvas* canvas = ui::RootCanvasOf(*o);
        if (!rt || !canvas) continue;
        RectTransform::Rect r = rt->CanvasRect();
        if (!(r.w > 0) || !(r.h > 0)) continue;
        Vec2 centre = Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} * canvas->scaleFactor();
        if (HandlerObject<PointerHandler>(RaycastUI(runtime, centre)) == o)
            reachable.push_back(b);
        else
            rows.push_back(b);
    }
    // Rows of a scroll view scrolled out of sight count when the view itself is on top at its
    // centre (a tap there would drag it): the focus scrolls them into view.
    auto scrollOf = [](const Button* b) -> ScrollRect* {
        for (const GameObject* o = b->gameObject()->parent(); o; o = o->parent())
            if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->isActiveAndEnabled()) return sr;
        return nullptr;
    };
    auto viewOnTop = [&](ScrollRect* sr) {
        auto* rt = sr->view()->GetComponent<RectTransform>();
        Canvas* canvas = ui::RootCanvasOf(*sr->gameObject());
        if (!rt || !canvas) return false;
        RectTransform::Rect r = rt->CanvasRect();
        Vec2 centre = Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} * canvas->scaleFactor();
        return HandlerObject<DragHandler>(RaycastUI(runtime, centre)) == sr->gameObject();
    };
    std::vector<Button*> out = reachable;
    for (Button* b : rows)
        if (ScrollRect* sr = scrollOf(b); sr && viewOnTop(sr)) out.push_back(b);
    // Reading order: top to bottom, then left to right (rows within a few units are one row).
    std::vector<std::pair<Vec2, Button*>> keyed;
    for (Button* b : out) {
        RectTransform::Rect r = b->gameObject()->GetComponent<RectTransform>()->CanvasRect();
        keyed.push_back({{r.x + r.w * 0.5f, r.y + r.h * 0.5f}, b});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first.y - b.first.y) > 8) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    out.clear();
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

namespace {
UIModule* FindUIModule(Runtime& runtime) {
    return runtime.GetModule<UIModule>();
}
}  // namespace

Button* FocusedButton(Runtime& runtime) {
    UIModule* m = FindUIModule(runtime);
    return m ? m->focused() : nullptr;
}

void SetFocusedButton(Runtime& runtime, Button* button) {
    if (UIModule* m = FindUIModule(runtime)) m->SetFocus(button);
}

void SetUINavigationEnabled(Runtime& runtime, bool enabled) {
    if (UIModule* m = FindUIModule(runtime)) m->navigationEnabled = enabled;
}

void InstallUI(Runtime& runtime) {
    if (runtime.GetModule<UIModule>()) return;
    runtime.AddModule<UIModule>(runtime);
}

}  // namespace engine
