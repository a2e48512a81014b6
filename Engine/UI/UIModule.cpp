// Pointer routing: every touch (the desktop mouse included) is a pointer that presses, drags
// and releases UI elements, processed after the input module in the input phase of the frame.

#include <map>

#include "Engine/Input/Input.h"
#include "Engine/Render/Screen.h"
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
    explicit UIModule(Runtime& runtime) : runtime_(runtime) {
        // Made now: adding a module while the frame loop walks them would invalidate its walk.
        Input(runtime_);
        GetScreen(runtime_);
    }

    void ProcessInput() override {
        InputState& in = Input(runtime_);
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
    }

private:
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
    std::map<int, Pointer> pointers_;
};

}  // namespace

void InstallUI(Runtime& runtime) {
    if (runtime.GetModule<UIModule>()) return;
    runtime.AddModule<UIModule>(runtime);
}

}  // namespace engine
