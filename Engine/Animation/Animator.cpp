// Animator controller files, under the data folder (e.g. "Animations/Player.json"):
//
// {
//   "parameters": [                                   -- optional
//     {"name": "Run", "type": "bool", "default": false},
//     {"name": "Fire", "type": "trigger"},
//     {"name": "Speed", "type": "float", "default": 0},
//     {"name": "Count", "type": "int", "default": 0}
//   ],
//   "clips": {"Bob": CLIP},                           -- optional: clips shared by states
//   "states": [                                       -- at least one
//     {"name": "Idle", "clip": "Bob" or CLIP, "speed": 1}   -- no clip: a state that animates nothing
//   ],
//   "defaultState": "Idle",                           -- optional: the first state by default
//   "transitions": [
//     {"from": "Idle" or "AnyState", "to": "Run",
//      "conditions": [CONDITION, ...],                -- all must hold
//      "exitTime": 1,                                 -- optional: normalised time of the source state
//      "canTransitionToSelf": false}                  -- AnyState only: may restart the current state
//   ]
// }
// CONDITION, by the parameter's type:
//   bool {"parameter": "Run", "equals": true}      trigger {"parameter": "Fire"}
//   float {"parameter": "Speed", "greater": 0.1}   or "less"
//   int {"parameter": "Count", "equals": 2}        or "notEquals", "greater", "less"
// CLIP: {"length": 1.0, "loop": true, "tracks": [TRACK, ...]}
//   length defaults to the last key's time; loop defaults to false (the clip holds its end).
// TRACK: {"property": NAME, "path": "Child/Grandchild", "keys": [[time, value], ...],
//         "interpolation": "linear" or "step", "absolute": false, "component": "Type"}
//   path: the object to drive, from the animator's object (default: the object itself).
//   position  [x, y(, z)]   local position offset
//   rotation  degrees       local z rotation offset
//   scale     s or [x, y(, z)]   factor on the local scale
//   color     "#rrggbb(aa)" or [r, g, b(, a)]   tint multiplied onto the SpriteRenderer colour
//   alpha     number        factor on the SpriteRenderer alpha
//   sprite    "shape:circle", "Sprites/a.png#x,y,w,h", or null   the SpriteRenderer sprite
//   colliderEnabled  bool   the enabled flag of the object's first collider
//   enabled   bool          the enabled flag of the component named by "component"
//   active    bool          a child's active flag (needs a path)
//   Transform and colour tracks blend linearly between keys unless "interpolation" is "step";
//   the other properties always step.
//
// Layering: offsets, factors and tints are layered on top of whatever else drives the object.
// Each frame the animator applies only the change of its own value since its last write, so
// code, tweens and physics that move, scale or colour the same object keep working. When a
// state's clip leaves out a layered property that an earlier state drove, the property is
// handed back (offset 0, factor 1, tint white). With "absolute": true a transform or colour
// track sets the value itself instead. Absolute and stepped properties (sprite, enabled
// flags, active) are written on entering a state and whenever the sampled value changes, so
// a steady key never fights code that changed the property since.
//
// Each update: the state's time advances by the frame time (real time in UnscaledTime mode)
// x speed x the state's speed; then the AnyState transitions, then those of the current
// state, are tried in file order and the first whose conditions hold (and whose exit time
// has come) is taken: its triggers are consumed and the new state starts at time 0. At most
// one transition a frame. Then the current state's clip is applied.

#include "Engine/Animation/Animator.h"

#include <cmath>
#include <set>

#include "Engine/Animation/AnimationModule.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Json.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

const std::string kNoState;

const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "?";
}

const char* PropertyName(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Rotation:
            return "rotation";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Color:
            return "color";
        case AnimatedProperty::Alpha:
            return "alpha";
        case AnimatedProperty::Sprite:
            return "sprite";
        case AnimatedProperty::ColliderEnabled:
            return "colliderEnabled";
        case AnimatedProperty::Enabled:
            return "enabled";
        case AnimatedProperty::Active:
            return "active";
    }
    return "?";
}

bool Layered(const AnimationChannel& c) {
    switch (c.property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Scale:
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            return !c.absolute;
        default:
            return false;
    }
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A factor layered onto a value that others may also write: the value without this factor
// is recovered from the current one (or remembered, while the factor is 0).
float LayerFactor(float current, float& last, float& base, float next) {
    if (std::fabs(last) > 1e-6f) base = current / last;
    last = next;
    return base * next;
}

struct Sample {
    Vec3 vector{};
    Color color{};
    bool flag = false;
    const Sprite* sprite = nullptr;
};

Sample SampleTrack(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    size_t next = 0;
    while (next < keys.size() && keys[next].time <= t) ++next;
    Sample s;
    const AnimationKey* a = &keys[next == 0 ? 0 : next - 1];
    const AnimationKey* b = a;
    float f = 0;
    if (next > 0 && next < keys.size() && !track.step) {
        b = &keys[next];
        float span = b->time - a->time;
        f = span > 0 ? (t - a->time) / span : 1;
    }
    s.vector = a->vector + (b->vector - a->vector) * f;
    s.color = Color::Lerp(a->color, b->color, f);
    s.flag = a->flag;
    s.sprite = &a->sprite;
    return s;
}

// Every key of the track gives the same output, so any time samples the same value.
bool ConstantTrack(const AnimationTrack& track) {
    for (const auto& k : track.keys) {
        const auto& first = track.keys.front();
        if (k.vector != first.vector || k.color != first.color || k.flag != first.flag ||
            k.sprite.source != first.sprite.source)
            return false;
    }
    return true;
}

bool NeedsComponent(AnimatedProperty p) {
    return p != AnimatedProperty::Position && p != AnimatedProperty::Rotation &&
           p != AnimatedProperty::Scale && p != AnimatedProperty::Active;
}

}  // namespace

// --- the animator's working state -------------------------------------------------------------

struct Animator::Impl {
    struct Value {
        bool flag = false;
        float number = 0;
        int integer = 0;
    };
    // What one channel has done to its target.
    struct Channel {
        Handle<GameObject> object;
        Handle<Component> component;
        bool bound = false;
        Vec3 offset{};  // position; rotation in x
        Vec3 factor{1, 1, 1};
        Vec3 scaleBase{1, 1, 1};
        Color tint{1, 1, 1, 1};
        Color colorBase{1, 1, 1, 1};
        bool written = false;  // absolute and stepped values: the last write
        Vec3 lastVector{};
        Color lastColor{};
        bool lastFlag = false;
        std::string lastSprite;
        const Sprite* lastSpriteKey = nullptr;  // the key last written, in the shared controller
    };

    explicit Impl(Animator& owner) : owner_(owner) {}

    bool Bind() {
        const auto& wanted = owner_.controller.controller;
        if (wanted == ctrl_) return ctrl_ != nullptr;
        ctrl_ = wanted;
        values_.clear();
        channels_.clear();
        plans_.clear();
        candidates_.clear();
        state_ = -1;
        appliedState_ = -1;
        settled_ = false;
        if (!ctrl_) return false;
        // Per state, the transitions that can leave it, in the order they are tried: those
        // from any state first, then its own, each in file order.
        candidates_.assign(ctrl_->states.size(), {});
        for (auto& list : candidates_) {
            for (const auto& tr : ctrl_->transitions)
                if (tr.from == -1) list.push_back(&tr);
        }
        for (const auto& tr : ctrl_->transitions)
            if (tr.from >= 0 && static_cast<size_t>(tr.from) < candidates_.size())
                candidates_[static_cast<size_t>(tr.from)].push_back(&tr);
        for (const auto& st : ctrl_->states) {
            StatePlan plan;
            std::vector<bool> keyed(ctrl_->channels.size(), false);
            for (const auto& track : st.clip->tracks) {
                plan.constant = plan.constant && ConstantTrack(track);
                keyed[static_cast<size_t>(track.channel)] = true;
                plan.used.push_back(track.channel);
            }
            for (size_t i = 0; i < keyed.size(); ++i)
                if (!keyed[i] && Layered(ctrl_->channels[i])) {
                    plan.neutral.push_back(static_cast<int>(i));
                    plan.used.push_back(static_cast<int>(i));
                }
            plans_.push_back(std::move(plan));
        }
        for (const auto& p : ctrl_->parameters) {
            Value v;
            v.flag = p.defaultBool;
            v.number = p.defaultFloat;
            v.integer = p.defaultInt;
            values_.push_back(v);
        }
        channels_.resize(ctrl_->channels.size());
        Enter(ctrl_->defaultState);
        return true;
    }

    // --- parameters

    Value* Find(const std::string& name, AnimatorParameterType type, bool triggerCounts = false) {
        if (!Bind()) return nullptr;
        int i = ctrl_->ParameterIndex(name);
        if (i < 0) {
            Warn("parameter:" + name, "no parameter \"" + name + "\"");
            return nullptr;
        }
        auto actual = ctrl_->parameters[static_cast<size_t>(i)].type;
        bool fits = actual == type || (triggerCounts && actual == AnimatorParameterType::Trigger);
        if (!fits) {
            Warn("type:" + name, "parameter \"" + name + "\" is a " + ParameterTypeName(actual) + ", not a " +
                                     ParameterTypeName(type));
            return nullptr;
        }
        return &values_[static_cast<size_t>(i)];
    }

    bool Has(const std::string& name) { return Bind() && ctrl_->ParameterIndex(name) >= 0; }

    // --- states

    void Enter(int state) {
        state_ = state;
        time_ = 0;
        entering_ = true;
    }

    void Play(const std::string& name) {
        if (!Bind()) return;
        int i = ctrl_->StateIndex(name);
        if (i < 0) {
            Warn("state:" + name, "no state \"" + name + "\"");
            return;
        }
        Enter(i);
    }

    const std::string& StateName() {
        if (!Bind() || state_ < 0) return kNoState;
        return ctrl_->states[static_cast<size_t>(state_)].name;
    }

    const AnimationClip& Clip() const { return *ctrl_->states[static_cast<size_t>(state_)].clip; }

    float Normalized() {
        if (!Bind()) return 0;
        float length = Clip().length;
        return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
    }

    // --- the frame

    void Tick() {
        if (!Bind()) return;
        const Time& t = owner_.time();
        float dt = owner_.updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
        time_ = std::max(0.0, time_ + static_cast<double>(dt) * owner_.speed *
                                          ctrl_->states[static_cast<size_t>(state_)].speed);
        TryTransitions();
        Apply();
    }

    bool Holds(const AnimatorCondition& c) const {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        switch (ctrl_->parameters[static_cast<size_t>(c.parameter)].type) {
            case AnimatorParameterType::Trigger:
                return v.flag;
            case AnimatorParameterType::Bool:
                return v.flag == c.flag;
            case AnimatorParameterType::Float:
                return c.mode == ConditionMode::Greater ? v.number > c.number : v.number < c.number;
            case AnimatorParameterType::Int:
                switch (c.mode) {
                    case ConditionMode::Equals:
                        return v.integer == c.integer;
                    case ConditionMode::NotEquals:
                        return v.integer != c.integer;
                    case ConditionMode::Greater:
                        return v.integer > c.integer;
                    case ConditionMode::Less:
                        return v.integer < c.integer;
                    case ConditionMode::Trigger:
                        return false;
                }
        }
        return false;
    }

    void TryTransitions() {
        float normalized = Normalized();
        for (const AnimatorTransition* candidate : candidates_[static_cast<size_t>(state_)]) {
            const AnimatorTransition& tr = *candidate;
            if (tr.from == -1 && tr.to == state_ && !tr.canTransitionToSelf) continue;
            if (tr.exitTime && normalized + 1e-6f < *tr.exitTime) continue;
            bool all = true;
            for (const auto& c : tr.conditions) all = all && Holds(c);
            if (!all) continue;
            for (const auto& c : tr.conditions)
                if (c.mode == ConditionMode::Trigger) values_[static_cast<size_t>(c.parameter)].flag = false;
            Enter(tr.to);
            return;
        }
    }

    float ClipTime() const {
        const AnimationClip& clip = Clip();
        if (clip.length <= 0) return 0;
        float t = static_cast<float>(time_);
        return clip.loop ? mathf::Repeat(t, clip.length) : std::min(t, clip.length);
    }

    // The last pass wrote every value of this state at this time (or the state's values do
    // not change with time) to targets that are all still there: writing again would change
    // nothing, so the pass is skipped.
    bool Unchanged(float t) const {
        if (entering_ || !settled_ || state_ != appliedState_) return false;
        const StatePlan& plan = plans_[static_cast<size_t>(state_)];
        if (t != appliedTime_ && !plan.constant) return false;
        for (int i : plan.used) {
            const Channel& ch = channels_[static_cast<size_t>(i)];
            if (!ch.object.Get()) return false;
            if (NeedsComponent(ctrl_->channels[static_cast<size_t>(i)].property) && !ch.component.Get())
                return false;
        }
        return true;
    }

    void Apply() {
        const AnimationClip& clip = Clip();
        float t = ClipTime();
        if (Unchanged(t)) return;
        bool forced = entering_;
        entering_ = false;
        appliedState_ = state_;
        appliedTime_ = t;
        settled_ = true;
        for (const auto& track : clip.tracks) Write(track.channel, &track, SampleTrack(track, t), forced);
        for (int i : plans_[static_cast<size_t>(state_)].neutral)
            Write(i, nullptr, Neutral(ctrl_->channels[static_cast<size_t>(i)].property), false);
    }

    // The layered value that leaves the property as others set it.
    static Sample Neutral(AnimatedProperty p) {
        Sample s;
        s.vector = p == AnimatedProperty::Scale   ? Vec3{1, 1, 1}
                   : p == AnimatedProperty::Alpha ? Vec3{1, 0, 0}
                                                  : Vec3{};
        s.color = Color::White();
        return s;
    }

    GameObject* Target(int index) {
        const AnimationChannel& def = ctrl_->channels[static_cast<size_t>(index)];
        Channel& ch = channels_[static_cast<size_t>(index)];
        if (GameObject* o = ch.object.Get()) return o;
        GameObject* self = owner_.gameObject();
        GameObject* o = def.path.empty() ? self : self->FindByPath(def.path);
        if (!o) {
            Warn("path:" + def.path, "no child \"" + def.path + "\" for its \"" + PropertyName(def.property) +
                                         "\" track; skipped");
            return nullptr;
        }
        if (ch.bound) ch = Channel{};  // a new object: nothing of ours is on it yet
        ch.object.Reset(o);
        ch.bound = true;
        return o;
    }

    Component* TargetComponent(int index, GameObject& o) {
        const AnimationChannel& def = ctrl_->channels[static_cast<size_t>(index)];
        Channel& ch = channels_[static_cast<size_t>(index)];
        if (Component* c = ch.component.Get(); c && c->gameObject() == &o) return c;
        Component* found = nullptr;
        std::string wanted;
        switch (def.property) {
            case AnimatedProperty::ColliderEnabled:
                wanted = "collider";
                for (auto& c : o.components())
                    if (!c->IsDestroyed() && EndsWith(c->TypeName(), "Collider2D")) {
                        found = c.get();
                        break;
                    }
                break;
            case AnimatedProperty::Enabled:
                wanted = def.component;
                found = o.GetComponentByTypeName(def.component);
                break;
            default:
                wanted = "SpriteRenderer";
                found = o.GetComponent<SpriteRenderer>();
                break;
        }
        if (!found) {
            Warn("component:" + def.path + ":" + wanted, "\"" + o.Path() + "\" has no " + wanted +
                                                             " for its \"" + PropertyName(def.property) +
                                                             "\" track");
            return nullptr;
        }
        ch.component.Reset(found);
        return found;
    }

    void Write(int index, const AnimationTrack* track, const Sample& s, bool forced) {
        const AnimationChannel& def = ctrl_->channels[static_cast<size_t>(index)];
        Channel& ch = channels_[static_cast<size_t>(index)];
        GameObject* o = Target(index);
        if (!o) {
            settled_ = false;
            return;
        }
        Transform& tr = o->transform();
        bool hasZ = track && track->hasZ;
        auto changed = [&](bool differs) { return forced || !ch.written || differs; };
        switch (def.property) {
            case AnimatedProperty::Position:
                if (!def.absolute) {
                    Vec3 delta = s.vector - ch.offset;
                    ch.offset = s.vector;
                    if (delta != Vec3{}) tr.SetLocalPosition(tr.localPosition() + delta);
                } else if (changed(s.vector != ch.lastVector)) {
                    ch.written = true;
                    ch.lastVector = s.vector;
                    tr.SetLocalPosition({s.vector.x, s.vector.y, hasZ ? s.vector.z : tr.localPosition().z});
                }
                break;
            case AnimatedProperty::Rotation: {
                Vec3 e = tr.localEulerAngles();
                if (!def.absolute) {
                    float delta = s.vector.x - ch.offset.x;
                    ch.offset.x = s.vector.x;
                    if (delta != 0) tr.SetLocalEulerAngles({e.x, e.y, e.z + delta});
                } else if (changed(s.vector.x != ch.lastVector.x)) {
                    ch.written = true;
                    ch.lastVector = s.vector;
                    tr.SetLocalEulerAngles({e.x, e.y, s.vector.x});
                }
                break;
            }
            case AnimatedProperty::Scale:
                if (!def.absolute) {
                    if (s.vector == ch.factor) break;
                    Vec3 cur = tr.localScale();
                    Vec3 next{LayerFactor(cur.x, ch.factor.x, ch.scaleBase.x, s.vector.x),
                              LayerFactor(cur.y, ch.factor.y, ch.scaleBase.y, s.vector.y),
                              LayerFactor(cur.z, ch.factor.z, ch.scaleBase.z, s.vector.z)};
                    tr.SetLocalScale(next);
                } else if (changed(s.vector != ch.lastVector)) {
                    ch.written = true;
                    ch.lastVector = s.vector;
                    tr.SetLocalScale({s.vector.x, s.vector.y, hasZ ? s.vector.z : tr.localScale().z});
                }
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                auto* r = static_cast<SpriteRenderer*>(TargetComponent(index, *o));
                if (!r) {
                    settled_ = false;
                    break;
                }
                bool alphaOnly = def.property == AnimatedProperty::Alpha;
                Color want = alphaOnly ? Color{1, 1, 1, s.vector.x} : s.color;
                if (!def.absolute) {
                    if (want == ch.tint) break;
                    Color cur = r->color;
                    if (!alphaOnly) {
                        cur.r = LayerFactor(cur.r, ch.tint.r, ch.colorBase.r, want.r);
                        cur.g = LayerFactor(cur.g, ch.tint.g, ch.colorBase.g, want.g);
                        cur.b = LayerFactor(cur.b, ch.tint.b, ch.colorBase.b, want.b);
                    }
                    cur.a = LayerFactor(cur.a, ch.tint.a, ch.colorBase.a, want.a);
                    r->color = cur;
                } else if (changed(want != ch.lastColor)) {
                    ch.written = true;
                    ch.lastColor = want;
                    if (alphaOnly)
                        r->color.a = want.a;
                    else
                        r->color = want;
                }
                break;
            }
            case AnimatedProperty::Sprite: {
                // The same key as last time is the same picture: no string compare, no write.
                if (!forced && ch.written && s.sprite && s.sprite == ch.lastSpriteKey) break;
                auto* r = static_cast<SpriteRenderer*>(TargetComponent(index, *o));
                if (!r) settled_ = false;
                if (!r || !s.sprite || !changed(s.sprite->source != ch.lastSprite)) break;
                ch.written = true;
                ch.lastSpriteKey = s.sprite;
                ch.lastSprite = s.sprite->source;
                r->sprite = *s.sprite;
                break;
            }
            case AnimatedProperty::ColliderEnabled:
            case AnimatedProperty::Enabled: {
                Component* c = TargetComponent(index, *o);
                if (!c) settled_ = false;
                if (!c || !changed(s.flag != ch.lastFlag)) break;
                ch.written = true;
                ch.lastFlag = s.flag;
                c->SetEnabled(s.flag);
                break;
            }
            case AnimatedProperty::Active:
                if (!changed(s.flag != ch.lastFlag)) break;
                ch.written = true;
                ch.lastFlag = s.flag;
                o->SetActive(s.flag);
                break;
        }
    }

    void Warn(const std::string& key, const std::string& text) {
        if (!warned_.insert(key).second) return;
        std::string where = owner_.gameObject() ? owner_.gameObject()->Path() : std::string("?");
        owner_.log().Warning("Animator on \"" + where + "\" (" +
                             (ctrl_ ? ctrl_->path : owner_.controller.path) + "): " + text);
    }

    Animator& owner_;
    std::shared_ptr<const AnimatorController> ctrl_;
    std::vector<Value> values_;
    std::vector<Channel> channels_;
    // Per state, worked out once per controller: the channels its clip leaves to their
    // neutral value, every channel it writes, and whether its values change with time.
    struct StatePlan {
        std::vector<int> neutral;
        std::vector<int> used;
        bool constant = true;
    };
    std::vector<StatePlan> plans_;
    std::vector<std::vector<const AnimatorTransition*>> candidates_;  // per state, in trying order
    int state_ = -1;
    int appliedState_ = -1;  // state and clip time of the last pass that wrote
    float appliedTime_ = 0;
    bool settled_ = false;  // that pass found every target
    double time_ = 0;
    bool entering_ = false;
    std::set<std::string> warned_;
};

// --- the component ------------------------------------------------------------------------

Animator::Animator() : impl_(std::make_unique<Impl>(*this)) {}
Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& f) {
    f("controller", controller);
    f("speed", speed);
    f("updateMode", updateMode);
}

void Animator::SetController(const std::string& path) {
    controller.path = path;
    auto* module = runtime().GetModule<AnimationModule>();
    controller.controller = module && !path.empty() ? module->Load(path) : nullptr;
    impl_->Bind();
}

void Animator::Awake() {
    if (auto* module = runtime().GetModule<AnimationModule>()) module->Register(*this);
    impl_->Bind();
}

// The state, time and parameters stay as they are while disabled.
void Animator::OnEnable() {}
void Animator::OnDisable() {}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* v = impl_->Find(name, AnimatorParameterType::Bool)) v->flag = value;
}
bool Animator::GetBool(const std::string& name) const {
    auto* v = impl_->Find(name, AnimatorParameterType::Bool, true);
    return v && v->flag;
}
void Animator::SetTrigger(const std::string& name) {
    if (auto* v = impl_->Find(name, AnimatorParameterType::Trigger)) v->flag = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* v = impl_->Find(name, AnimatorParameterType::Trigger)) v->flag = false;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (auto* v = impl_->Find(name, AnimatorParameterType::Float)) v->number = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto* v = impl_->Find(name, AnimatorParameterType::Float);
    return v ? v->number : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* v = impl_->Find(name, AnimatorParameterType::Int)) v->integer = value;
}
int Animator::GetInteger(const std::string& name) const {
    auto* v = impl_->Find(name, AnimatorParameterType::Int);
    return v ? v->integer : 0;
}
bool Animator::HasParameter(const std::string& name) const {
    return impl_->Has(name);
}
const std::string& Animator::CurrentState() const {
    return impl_->StateName();
}
void Animator::Play(const std::string& state) {
    impl_->Play(state);
}
float Animator::normalizedTime() const {
    return impl_->Normalized();
}

void AnimatorTick(Animator& animator) {
    animator.impl()->Tick();
}

// --- the scene field ----------------------------------------------------------------------

void FieldCodec<AnimatorControllerRef>::Read(const Json& j, AnimatorControllerRef& v, FieldContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) c.Fail("expected the path of a controller file under the data folder, or null");
    v.path = j.get<std::string>();
    v.controller = nullptr;
    if (v.path.empty() || !c.runtime) return;
    // A bad file is reported once by the cache and leaves the animator idle; the scene still loads.
    if (auto* module = c.runtime->GetModule<AnimationModule>()) v.controller = module->Load(v.path);
}

void FieldCodec<AnimatorControllerRef>::Write(const AnimatorControllerRef& v, Json& out, FieldContext&) {
    if (v.path.empty())
        out = nullptr;
    else
        out = v.path;
}

}  // namespace engine
