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
//   spriteOffset  [x, y]    offset of the SpriteRenderer's drawn centre, in the object's units
//   spriteSize    s or [x, y]   factor on the SpriteRenderer size
//   sprite    "shape:circle", "Sprites/a.png#x,y,w,h", or null   the SpriteRenderer sprite
//   colliderEnabled  bool   the enabled flag of the object's first collider
//   enabled   bool          the enabled flag of the component named by "component"
//   active    bool          a child's active flag (needs a path)
//   Transform, colour and sprite offset and size tracks blend linearly between keys unless
//   "interpolation" is "step"; the other properties always step.
//
// The two sprite tracks change only the picture: a look that bobs or squashes through them
// leaves the transform, and so the object's colliders and children, where they are.
//
// Layering: offsets, factors and tints are layered on top of whatever else drives the object.
// Each frame the animator applies only the change of its own value since its last write, so
// code, tweens and physics that move, scale or colour the same object keep working. When a
// state's clip leaves out a layered property that an earlier state drove, the property is
// handed back (offset 0, factor 1, tint white). With "absolute": true a transform, colour or
// sprite offset or size track sets the value itself instead. Absolute and stepped properties
// (sprite, enabled flags, active) are written on entering a state and whenever the sampled
// value changes, so a steady key never fights code that changed the property since.
//
// Each update: the state's time advances by the frame time (real time in UnscaledTime mode)
// x speed x the state's speed; then the AnyState transitions, then those of the current
// state, are tried in file order and the first whose conditions hold (and whose exit time
// has come) is taken: its triggers are consumed and the new state starts at time 0. At most
// one transition a frame. Then the current state's clip is applied.

#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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
        case AnimatedProperty::SpriteOffset:
            return "spriteOffset";
        case AnimatedProperty::SpriteSize:
            return "spriteSize";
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
        case AnimatedProperty::SpriteOffset:
        case AnimatedProperty::SpriteSize:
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

// The keys around time t: a is the last at or before it (the first, before any), b the one
// it blends towards by f (a itself past the last key and on stepped tracks). `hint` remembers
// where the last search ended (the first key after its time), so a clip that plays forward
// finds its keys without a search from the start; a hint that lies past t (the clip looped,
// or the state started over) is dropped.
struct KeySpan {
    size_t a;
    size_t b;
    float f;
};
KeySpan Locate(const AnimationTrack& track, float t, size_t& hint) {
    const float* times = track.times.data();
    const size_t count = track.times.size();
    size_t next = hint <= count && (hint == 0 || times[hint - 1] <= t) ? hint : 0;
    while (next < count && times[next] <= t) ++next;
    hint = next;
    KeySpan s{next == 0 ? 0 : next - 1, 0, 0};
    s.b = s.a;
    if (next > 0 && next < count && !track.step) {
        s.b = next;
        float span = times[s.b] - times[s.a];
        s.f = span > 0 ? (t - times[s.a]) / span : 1;
    }
    return s;
}

// The track's vector at the keys found, blended.
Vec3 Blend(const AnimationTrack& track, KeySpan s) {
    const Vec3 a = track.vectors[s.a];
    return a + (track.vectors[s.b] - a) * s.f;
}

// The span of a track that the last sample fell in, with what blending in it needs: while the
// time stays in [from, until) the same keys are found, so the value is worked out without a
// search, by the very operations Locate and Blend (or Color::Lerp) do. It depends on the track
// alone (read-only, shared), so nothing invalidates it; a time outside (the clip looped)
// refills it. What a vector sample reads comes first, the colour keys last (see Step).
struct SpanCache {
    float from = 1;  // empty until the first fill: from > until
    float until = 0;
    float span = 0;
    float still = 0;  // unless divides, f is this: 1 for blending keys at one time, 0 on one key
    Vec3 a{};
    Vec3 delta{};          // b - a
    bool divides = false;  // f = (t - from) / span: blending keys a span > 0 apart
    Color tintA{};
    Color tintDelta{};  // b - a, lane by lane

    // Locate's blend factor at t.
    float Fraction(const AnimationTrack& track, float t, size_t& hint) {
        if (!(from <= t && t < until)) Fill(track, t, hint);
        return divides ? (t - from) / span : still;
    }

    Vec3 Sample(const AnimationTrack& track, float t, size_t& hint) {
        const float f = Fraction(track, t, hint);
        return a + delta * f;
    }
    // Sample's x and y alone, for the flat sprite geometry (whose z is never read).
    Vec2 SampleFlat(const AnimationTrack& track, float t, size_t& hint) {
        const float f = Fraction(track, t, hint);
        return {a.x + delta.x * f, a.y + delta.y * f};
    }

    // Color::Lerp of the colour keys, clamp included.
    Color Tint(const AnimationTrack& track, float t, size_t& hint) {
        const float f = std::clamp(Fraction(track, t, hint), 0.0f, 1.0f);
        return {tintA.r + tintDelta.r * f, tintA.g + tintDelta.g * f, tintA.b + tintDelta.b * f,
                tintA.a + tintDelta.a * f};
    }

    void Fill(const AnimationTrack& track, float t, size_t& hint) {
        const KeySpan s = Locate(track, t, hint);
        const size_t next = hint;
        const size_t count = track.times.size();
        constexpr float kInf = std::numeric_limits<float>::infinity();
        from = next == 0 ? -kInf : track.times[next - 1];
        until = next < count ? track.times[next] : kInf;
        const bool blends = s.b != s.a;
        span = blends ? track.times[s.b] - track.times[s.a] : 0;
        divides = blends && span > 0;
        still = blends && !divides ? 1 : 0;
        a = track.vectors[s.a];
        delta = track.vectors[s.b] - a;
        const Color ca = track.keys[s.a].color, cb = track.keys[s.b].color;
        tintA = ca;
        tintDelta = {cb.r - ca.r, cb.g - ca.g, cb.b - ca.b, cb.a - ca.a};
    }
};

// What one write reads of its track at the pass's time, sampled only as far as the property
// needs. Without a track (a channel handed back) it reads the neutral value, which leaves the
// property as others set it.
struct Sampler {
    const AnimationTrack* track;
    float t;
    size_t& hint;

    Vec3 Vector(Vec3 neutral) const {
        if (!track) return neutral;
        return Blend(*track, Locate(*track, t, hint));
    }
    Color Tint() const {
        if (!track) return Color::White();
        KeySpan s = Locate(*track, t, hint);
        return Color::Lerp(track->keys[s.a].color, track->keys[s.b].color, s.f);
    }
    // Stepped properties only (never handed back, so there is a track).
    const AnimationKey& Key() const { return track->keys[Locate(*track, t, hint).a]; }
};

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

// The property is on a component (a renderer, a collider or a named one) besides the object.
bool NeedsComponent(AnimatedProperty p) {
    return p != AnimatedProperty::Position && p != AnimatedProperty::Rotation &&
           p != AnimatedProperty::Scale && p != AnimatedProperty::Active;
}

}  // namespace

// --- the animator's working state -------------------------------------------------------------

struct alignas(64) Animator::Impl {
    struct Value {
        bool flag = false;
        // The parameter's type, beside its value for the calls by id, which check it every frame.
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float number = 0;
        int integer = 0;
    };
    // What one channel has done to its target. What a layered step reads of it is on its first
    // cache line.
    struct alignas(64) Channel {
        // The target the channel's steps vouch for and layer onto (the component for a property
        // of one, else the object) and its life flag, as the handle below holds them: the flag
        // stays allocated while that handle keeps it, and both are set only beside the handle.
        const LifeToken* targetLife = nullptr;
        void* target = nullptr;
        Vec3 offset{};  // position; rotation in x
        Vec3 factor{1, 1, 1};
        Vec3 scaleBase{1, 1, 1};
        Handle<GameObject> object;
        Handle<Component> component;
        bool bound = false;
        Color tint{1, 1, 1, 1};
        Color colorBase{1, 1, 1, 1};
        bool written = false;  // absolute and stepped values: the last write
        Vec3 lastVector{};
        Color lastColor{};
        bool lastFlag = false;
        std::string lastSprite;
        const Sprite* lastSpriteKey = nullptr;  // the key last written, in the shared controller
    };

    // A transition condition worked out once per controller: the value it reads and how.
    enum class Test : uint8_t { Trigger, Flag, Greater, Less, IntEquals, IntNotEquals, IntGreater, IntLess };
    struct Check {
        Test test = Test::Flag;
        int parameter = 0;
        Value operand;
    };
    // A transition that can leave one state, its conditions in checks_[firstCheck, +checkCount).
    struct Exit {
        int to = 0;
        bool timed = false;
        float exitTime = 0;
        size_t firstCheck = 0;
        size_t checkCount = 0;
    };
    // One write of a state's pass: a track of its clip, or a layered channel that an earlier
    // state may have driven, handed back to its neutral value. What a pass reads of a settled or
    // a layered step (its channel, the span cache but its colours) is on the first of its cache
    // lines; the rest only when a write has to look further.
    struct alignas(64) Step {
        // Resolved once per controller (channels_ is sized before the plans are made and
        // never again until the next binding).
        Channel* ch = nullptr;
        const AnimationTrack* track = nullptr;  // null: hand the channel back
        // How long a write stays what the track samples. A step written since the state was
        // entered, with every target found, is settled: while its targets still live it writes
        // nothing as long as its value cannot have changed, which for a constant step (the same
        // value at every time) is ever again, for the others until the clip time moves.
        enum class Settled : uint8_t { No, WhileTimeStill, Always };
        Settled settled = Settled::No;
        Settled settles = Settled::WhileTimeStill;  // what a write makes it
        // A layered track (most of what a frame plays) is written on its own short path while
        // the targets it wrote to last live; everything else goes through Write.
        enum class Layer : uint8_t { None, Offset, Turn, Scale, Tint, Alpha, SpriteOffset, SpriteSize };
        Layer layer = Layer::None;
        SpanCache span;  // layered steps
        int channel = 0;
        const AnimationChannel* def = nullptr;
        AnimatedProperty property = AnimatedProperty::Position;
        size_t key = 0;  // the sampling hint
    };
    // Per state, worked out once per controller. What a tick reads comes first, on one cache line.
    struct alignas(64) StatePlan {
        // The state's clip length, looping and speed, copied from the controller for the per-frame step.
        float length = 0;
        float speed = 1;
        uint32_t trackSteps = 0;  // steps[0, trackSteps) are the clip's tracks
        bool loop = false;
        bool timedExits = false;  // some exit waits for an exit time
        // Every hand-back of the state is written (cleared on entering it). They need no
        // second look: on a replaced target nothing of ours is left to hand back.
        bool handedBack = false;
        ClipLoop cycle;           // of a looping clip
        std::vector<Step> steps;  // clip tracks in file order, then the channels handed back
        size_t firstExit = 0;     // exits_[firstExit, +exitCount), in the order they are tried
        size_t exitCount = 0;
    };

    explicit Impl(Animator& owner) : owner_(owner) {}
    ~Impl() {
        if (listedIn_) listedIn_->Remove(*this);
    }

    // The controller is bound once; afterwards this is a pointer compare.
    bool Bind() {
        if (owner_.controller.controller.get() == bound_) return bound_ != nullptr;
        return Rebind();
    }

    // Once per controller, out of line: Bind runs at every tick and parameter call.
    [[gnu::noinline, gnu::cold]] bool Rebind() {
        ctrl_ = owner_.controller.controller;
        bound_ = ctrl_.get();
        dormant_ = false;
        values_.clear();
        channels_.clear();
        plans_.clear();
        exits_.clear();
        checks_.clear();
        state_ = -1;
        plan_ = nullptr;
        // Parameter ids given out for the old controller stop working.
        auto* module = owner_.runtime().GetModule<AnimationModule>();
        binding_ = module ? module->NextBinding() : binding_ + 1;
        if (!ctrl_) return false;
        channels_.resize(ctrl_->channels.size());
        for (const auto& p : ctrl_->parameters) {
            Value v;
            v.flag = p.defaultBool;
            v.type = p.type;
            v.number = p.defaultFloat;
            v.integer = p.defaultInt;
            values_.push_back(v);
        }
        plans_.resize(ctrl_->states.size());
        for (size_t i = 0; i < ctrl_->states.size(); ++i) {
            const int state = static_cast<int>(i);
            const AnimationClip& clip = *ctrl_->states[i].clip;
            StatePlan& plan = plans_[i];
            plan.length = clip.length;
            plan.loop = clip.loop;
            plan.cycle = ClipLoop(clip.length);
            plan.speed = ctrl_->states[i].speed;
            // The transitions that can leave it, in the order they are tried: those from any
            // state first, then its own, each in file order.
            plan.firstExit = exits_.size();
            for (const auto& tr : ctrl_->transitions)
                if (tr.from == -1 && (tr.to != state || tr.canTransitionToSelf)) AddExit(tr);
            for (const auto& tr : ctrl_->transitions)
                if (tr.from == state) AddExit(tr);
            plan.exitCount = exits_.size() - plan.firstExit;
            for (size_t e = plan.firstExit; e < exits_.size(); ++e) plan.timedExits |= exits_[e].timed;

            std::vector<bool> keyed(ctrl_->channels.size(), false);
            for (const auto& track : clip.tracks) {
                keyed[static_cast<size_t>(track.channel)] = true;
                plan.steps.push_back(MakeStep(track.channel, &track));
            }
            plan.trackSteps = static_cast<uint32_t>(plan.steps.size());
            for (size_t c = 0; c < keyed.size(); ++c)
                if (!keyed[c] && Layered(ctrl_->channels[c]))
                    plan.steps.push_back(MakeStep(static_cast<int>(c), nullptr));
        }
        Enter(ctrl_->defaultState);
        return true;
    }

    Step MakeStep(int channel, const AnimationTrack* track) {
        Step step;
        step.channel = channel;
        step.ch = &channels_[static_cast<size_t>(channel)];
        step.def = &ctrl_->channels[static_cast<size_t>(channel)];
        step.track = track;
        step.property = ctrl_->channels[static_cast<size_t>(channel)].property;
        if (!track || ConstantTrack(*track)) step.settles = Step::Settled::Always;
        if (track && !step.def->absolute) {
            if (step.property == AnimatedProperty::Position) step.layer = Step::Layer::Offset;
            if (step.property == AnimatedProperty::Rotation) step.layer = Step::Layer::Turn;
            if (step.property == AnimatedProperty::Scale) step.layer = Step::Layer::Scale;
            if (step.property == AnimatedProperty::Color) step.layer = Step::Layer::Tint;
            if (step.property == AnimatedProperty::Alpha) step.layer = Step::Layer::Alpha;
            if (step.property == AnimatedProperty::SpriteOffset) step.layer = Step::Layer::SpriteOffset;
            if (step.property == AnimatedProperty::SpriteSize) step.layer = Step::Layer::SpriteSize;
        }
        return step;
    }

    void AddExit(const AnimatorTransition& tr) {
        Exit exit;
        exit.to = tr.to;
        exit.timed = tr.exitTime.has_value();
        exit.exitTime = tr.exitTime.value_or(0.0f);
        exit.firstCheck = checks_.size();
        for (const auto& c : tr.conditions) {
            Check check;
            check.parameter = c.parameter;
            check.operand.flag = c.flag;
            check.operand.number = c.number;
            check.operand.integer = c.integer;
            switch (ctrl_->parameters[static_cast<size_t>(c.parameter)].type) {
                case AnimatorParameterType::Trigger:
                    check.test = Test::Trigger;
                    break;
                case AnimatorParameterType::Bool:
                    check.test = Test::Flag;
                    break;
                case AnimatorParameterType::Float:
                    check.test = c.mode == ConditionMode::Greater ? Test::Greater : Test::Less;
                    break;
                case AnimatorParameterType::Int:
                    check.test = c.mode == ConditionMode::Equals      ? Test::IntEquals
                                 : c.mode == ConditionMode::NotEquals ? Test::IntNotEquals
                                 : c.mode == ConditionMode::Greater   ? Test::IntGreater
                                                                      : Test::IntLess;
                    break;
            }
            checks_.push_back(check);
        }
        exit.checkCount = checks_.size() - exit.firstCheck;
        exits_.push_back(exit);
    }

    // --- parameters

    Value* Find(std::string_view name, AnimatorParameterType type, bool triggerCounts = false) {
        if (!Bind()) return nullptr;
        int i = ctrl_->ParameterIndex(name);
        if (i >= 0) {
            auto actual = ctrl_->parameters[static_cast<size_t>(i)].type;
            if (actual == type || (triggerCounts && actual == AnimatorParameterType::Trigger))
                return &values_[static_cast<size_t>(i)];
        }
        WarnParameter(name, i, type);
        return nullptr;
    }

    AnimatorParameterId IdOf(std::string_view name, AnimatorParameterType type) {
        AnimatorParameterId id;
        // Unknown or mistyped: warned, and the invalid id still tells which binding it is from.
        if (const Value* v = Find(name, type)) id.index = static_cast<int>(v - values_.data());
        id.binding = binding_;
        return id;
    }

    bool Current(AnimatorParameterId id) { return Bind() && id.binding == binding_; }

    // The value behind an id given by this binding for a parameter of this type, else null
    // (a stale or foreign id is warned about once).
    Value* At(AnimatorParameterId id, AnimatorParameterType type, bool triggerCounts = false) {
        if (!id.valid()) return nullptr;
        const bool current = Current(id);
        if (current) {
            Value& v = values_[static_cast<size_t>(id.index)];
            if (v.type == type || (triggerCounts && v.type == AnimatorParameterType::Trigger)) return &v;
        }
        return Refuse(id, type, current);
    }

    // The warning for an id At cannot serve; kept out of At, which scripts call every frame, so
    // that its usual path does not pay for the strings.
    [[gnu::noinline, gnu::cold]] Value* Refuse(AnimatorParameterId id, AnimatorParameterType type,
                                               bool current) {
        if (!current) {
            if (!warnedStale_)
                Warn("stale-id", "a parameter id from before the controller changed was used; ignored");
            warnedStale_ = true;
            return nullptr;
        }
        WarnParameter(ctrl_->parameters[static_cast<size_t>(id.index)].name, id.index, type);
        return nullptr;
    }

    // An unknown or mistyped parameter (i < 0: unknown).
    void WarnParameter(std::string_view name, int i, AnimatorParameterType type) {
        const std::string n(name);
        if (i < 0) {
            Warn("parameter:" + n, "no parameter \"" + n + "\"");
            return;
        }
        Warn("type:" + n, "parameter \"" + n + "\" is a " +
                              ParameterTypeName(ctrl_->parameters[static_cast<size_t>(i)].type) + ", not a " +
                              ParameterTypeName(type));
    }

    // A parameter changed: the exits are tried again.
    void Changed() {
        untried_ = true;
        dormant_ = false;
    }

    // The module's pass may pass this animator by (see dormant_): nothing it does while the
    // controller stays the one bound would be seen.
    bool Dormant() const { return dormant_ && owner_.controller.controller.get() == bound_; }

    bool Has(std::string_view name) { return Bind() && ctrl_->ParameterIndex(name) >= 0; }

    // --- states

    void Enter(int state) {
        state_ = state;
        time_ = 0;
        loopStart_ = 0;  // the first loop, of a clip that may have another length
        entering_ = true;
        untried_ = true;
        resting_ = false;
        dormant_ = false;
        plan_ = &plans_[static_cast<size_t>(state)];
        StatePlan& plan = *plan_;
        plan.handedBack = false;
        for (Step& step : plan.steps) step.settled = Step::Settled::No;
    }

    void Play(std::string_view name) {
        if (!Bind()) return;
        int i = ctrl_->StateIndex(name);
        if (i < 0) {
            Warn("state:" + std::string(name), "no state \"" + std::string(name) + "\"");
            return;
        }
        Enter(i);
    }

    const std::string& StateName() {
        if (!Bind() || state_ < 0) return kNoState;
        return ctrl_->states[static_cast<size_t>(state_)].name;
    }

    const AnimationClip& Clip() const { return *ctrl_->states[static_cast<size_t>(state_)].clip; }

    float NormalizedNow() const {
        float length = Clip().length;
        return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
    }

    float Normalized() { return Bind() ? NormalizedNow() : 0.0f; }

    // --- the frame

    // Inlined, with Apply, into the module's pass: it runs for every animator every frame.
    [[gnu::always_inline]] void Tick(const Time& t) {
        if (!Bind()) return;
        float dt = owner_.updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
        const StatePlan& plan = *plan_;
        time_ = std::max(0.0, time_ + static_cast<double>(dt) * owner_.speed * plan.speed);
        // Conditions read only the parameters: tried once against them and failed, they fail
        // again until a parameter or the state changes (exit times are tried every frame).
        if (untried_ || plan.timedExits) TryTransitions();
        // A resting state has nothing to apply (see the end of Apply; entering a state ends it).
        if (!resting_) {
            Apply();
            return;
        }
        // Resting in a state of no length whose exits were tried and wait for no time, each tick
        // only moves a time that nothing reads (the clip time and normalised time of a state of
        // no length are fixed), so the module's pass leaves it be. A parameter change, a state
        // entered or a controller bound ends it.
        const StatePlan& now = *plan_;
        dormant_ = !untried_ && !now.timedExits && now.length <= 0;
    }

    bool Holds(const Check& c) const {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        switch (c.test) {
            case Test::Trigger:
                return v.flag;
            case Test::Flag:
                return v.flag == c.operand.flag;
            case Test::Greater:
                return v.number > c.operand.number;
            case Test::Less:
                return v.number < c.operand.number;
            case Test::IntEquals:
                return v.integer == c.operand.integer;
            case Test::IntNotEquals:
                return v.integer != c.operand.integer;
            case Test::IntGreater:
                return v.integer > c.operand.integer;
            case Test::IntLess:
                return v.integer < c.operand.integer;
        }
        return false;
    }

    [[gnu::noinline]] void TryTransitions() {
        const StatePlan& plan = *plan_;
        untried_ = false;
        const float normalized = plan.timedExits ? NormalizedNow() : 0.0f;
        for (size_t e = plan.firstExit; e < plan.firstExit + plan.exitCount; ++e) {
            const Exit& exit = exits_[e];
            if (exit.timed && normalized + 1e-6f < exit.exitTime) continue;
            const Check* checks = checks_.data() + exit.firstCheck;
            bool all = true;
            for (size_t c = 0; c < exit.checkCount && all; ++c) all = Holds(checks[c]);
            if (!all) continue;
            for (size_t c = 0; c < exit.checkCount; ++c)
                if (checks[c].test == Test::Trigger)
                    values_[static_cast<size_t>(checks[c].parameter)].flag = false;
            Enter(exit.to);
            return;
        }
    }

    float ClipTime(const StatePlan& plan) {
        if (plan.length <= 0) return 0;
        float t = static_cast<float>(time_);
        return plan.loop ? LoopClipTime(t, plan.cycle, loopStart_) : std::min(t, plan.length);
    }

    // The step's targets are the ones it last wrote to, and they are still there. A live
    // component vouches for its object: a channel's component is only ever found on the
    // channel's object (binding another object clears the channel), and an object's components
    // die with it.
    static bool TargetsLive(const Step& step) { return Live(*step.ch) != nullptr; }

    // The channel's target, as its handle would give it: null once it died.
    static void* Live(const Channel& ch) {
        return ch.targetLife && ch.targetLife->alive ? ch.target : nullptr;
    }

    // Binds a handle of the channel to a target, and the channel's target with it when the handle is
    // the one its steps vouch for (see Channel).
    template <class T>
    static void Keep(Channel& ch, Handle<T>& handle, T* target, bool vouches) {
        handle.Reset(target);
        if (!vouches) return;
        // The handle holds the same flag (both lock the target's life token), so the pointer
        // outlives this statement's shared pointer.
        ch.targetLife = target->LifeTokenRef().lock().get();
        ch.target = target;
    }

    [[gnu::always_inline]] void Apply() {
        const bool forced = entering_;
        entering_ = false;
        StatePlan& plan = *plan_;
        // The clip time follows the state's time alone: worked out again only when that moved.
        if (forced || time_ != sampledTime_) {
            sampledTime_ = time_;
            clipTime_ = ClipTime(plan);
        }
        const float t = clipTime_;
        // Settled steps that need no write this pass.
        const Step::Settled enough =
            t != appliedTime_ ? Step::Settled::Always : Step::Settled::WhileTimeStill;
        appliedTime_ = t;
        // Clip tracks first, then the hand-backs until they are all written.
        const size_t end = plan.handedBack ? plan.trackSteps : plan.steps.size();
        bool handedBack = true;
        for (size_t i = 0; i < end; ++i) {
            Step& step = plan.steps[i];
            // What was written is still what this time samples, on the same targets: a second
            // write would change nothing. (Entering a state unsettles all of its steps; a hand-back,
            // without a track, is constant and has no targets to lose.)
            if (step.settled >= enough && (!step.track || TargetsLive(step))) continue;
            if (WriteLayer(step, t)) {
                step.settled = step.settles;
                continue;
            }
            const bool written = Write(step, t, forced && step.track);
            step.settled = written ? step.settles : Step::Settled::No;
            if (!step.track && !written) handedBack = false;
        }
        plan.handedBack = handedBack;
        // A state without clip tracks has nothing left to do once its hand-backs are written.
        resting_ = plan.trackSteps == 0 && plan.handedBack;
    }

    GameObject* FindTarget(int index) {
        Channel& ch = channels_[static_cast<size_t>(index)];
        const AnimationChannel& def = ctrl_->channels[static_cast<size_t>(index)];
        GameObject* self = owner_.gameObject();
        GameObject* o = def.path.empty() ? self : self->FindByPath(def.path);
        if (!o) {
            Warn("path:" + def.path, "no child \"" + def.path + "\" for its \"" + PropertyName(def.property) +
                                         "\" track; skipped");
            return nullptr;
        }
        if (ch.bound) ch = Channel{};  // a new object: nothing of ours is on it yet
        Keep(ch, ch.object, o, !NeedsComponent(def.property));
        ch.bound = true;
        return o;
    }

    Component* TargetComponent(int index, GameObject& o) {
        Component* c = channels_[static_cast<size_t>(index)].component.Get();
        return c && c->gameObject() == &o ? c : FindComponent(index, o);
    }

    Component* FindComponent(int index, GameObject& o) {
        Channel& ch = channels_[static_cast<size_t>(index)];
        const AnimationChannel& def = ctrl_->channels[static_cast<size_t>(index)];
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
        Keep(ch, ch.component, found, true);
        return found;
    }

    // The layered transform writes: only the change of our value since the last write is
    // applied, so whoever else moves, turns or scales the object keeps working.
    static void LayerOffset(Channel& ch, Transform& tr, Vec3 v) {
        const Vec3 delta = v - ch.offset;
        ch.offset = v;
        if (delta == Vec3{}) return;
        const Vec3 cur = tr.localPosition();
        const Vec3 next = cur + delta;
        if (next != cur) tr.SetLocalPosition(next);
    }
    static void LayerTurn(Channel& ch, Transform& tr, float degrees) {
        const float delta = degrees - ch.offset.x;
        ch.offset.x = degrees;
        if (delta == 0) return;
        Vec3 e = tr.localEulerAngles();
        const Vec3 before = e;
        e.z += delta;
        if (e != before) tr.SetLocalEulerAngles(e);
    }
    static void LayerScale(Channel& ch, Transform& tr, Vec3 v) {
        if (v == ch.factor) return;
        const Vec3 cur = tr.localScale();
        const Vec3 next{LayerFactor(cur.x, ch.factor.x, ch.scaleBase.x, v.x),
                        LayerFactor(cur.y, ch.factor.y, ch.scaleBase.y, v.y),
                        LayerFactor(cur.z, ch.factor.z, ch.scaleBase.z, v.z)};
        if (next != cur) tr.SetLocalScale(next);
    }

    static void LayerTint(Channel& ch, SpriteRenderer& r, Color want, bool alphaOnly) {
        if (want == ch.tint) return;
        Color cur = r.color;
        if (!alphaOnly) {
            cur.r = LayerFactor(cur.r, ch.tint.r, ch.colorBase.r, want.r);
            cur.g = LayerFactor(cur.g, ch.tint.g, ch.colorBase.g, want.g);
            cur.b = LayerFactor(cur.b, ch.tint.b, ch.colorBase.b, want.b);
        }
        cur.a = LayerFactor(cur.a, ch.tint.a, ch.colorBase.a, want.a);
        r.color = cur;
    }

    // The layered sprite writes, as the transform's: the change of our value since the last
    // write is applied. Sprite geometry is flat: the z of its keys, of its neutral values and of
    // its channel is always 0 (offset) or 1 (size), so only x and y are sampled and compared.
    static void LayerSpriteOffset(Channel& ch, SpriteRenderer& r, Vec2 v) {
        const Vec2 delta{v.x - ch.offset.x, v.y - ch.offset.y};
        ch.offset.x = v.x;
        ch.offset.y = v.y;
        if (delta == Vec2{}) return;
        r.offset = r.offset + delta;
    }
    static void LayerSpriteSize(Channel& ch, SpriteRenderer& r, Vec2 v) {
        if (v.x == ch.factor.x && v.y == ch.factor.y) return;
        r.size = {LayerFactor(r.size.x, ch.factor.x, ch.scaleBase.x, v.x),
                  LayerFactor(r.size.y, ch.factor.y, ch.scaleBase.y, v.y)};
    }

    // A layered track (Step::layer) written as Write would, sampled from its span cache, when the
    // targets it wrote to last are still there (see TargetsLive); false (nothing done) for the
    // other steps and when Write has a target to find. Inlined: it is most of what a frame plays.
    [[gnu::always_inline]] static bool WriteLayer(Step& step, float t) {
        Channel& ch = *step.ch;
        auto sample = [&] { return step.span.Sample(*step.track, t, step.key); };
        auto flat = [&] { return step.span.SampleFlat(*step.track, t, step.key); };
        // The component of a colour or sprite channel is the renderer FindComponent gave it.
        auto renderer = [&] { return static_cast<SpriteRenderer*>(static_cast<Component*>(Live(ch))); };
        switch (step.layer) {
            case Step::Layer::None:
                return false;
            case Step::Layer::Offset: {
                auto* o = static_cast<GameObject*>(Live(ch));
                if (o) LayerOffset(ch, o->transform(), sample());
                return o;
            }
            case Step::Layer::Turn: {
                auto* o = static_cast<GameObject*>(Live(ch));
                if (o) LayerTurn(ch, o->transform(), sample().x);
                return o;
            }
            case Step::Layer::Scale: {
                auto* o = static_cast<GameObject*>(Live(ch));
                if (o) LayerScale(ch, o->transform(), sample());
                return o;
            }
            case Step::Layer::Tint: {
                SpriteRenderer* r = renderer();
                if (r) LayerTint(ch, *r, step.span.Tint(*step.track, t, step.key), false);
                return r;
            }
            case Step::Layer::Alpha: {
                SpriteRenderer* r = renderer();
                if (r) LayerTint(ch, *r, Color{1, 1, 1, sample().x}, true);
                return r;
            }
            case Step::Layer::SpriteOffset: {
                SpriteRenderer* r = renderer();
                if (r) LayerSpriteOffset(ch, *r, flat());
                return r;
            }
            case Step::Layer::SpriteSize: {
                SpriteRenderer* r = renderer();
                if (r) LayerSpriteSize(ch, *r, flat());
                return r;
            }
        }
        return false;
    }

    // Writes one channel's value; false when a target (object or component) is missing.
    // Transform setters are only called with a value that differs from the current one: an
    // equal write would still count as a move for whoever watches the transform.
    [[gnu::noinline]] bool Write(Step& step, float t, bool forced) {
        const int index = step.channel;
        const AnimationTrack* track = step.track;
        const AnimationChannel& def = *step.def;
        Channel& ch = *step.ch;
        GameObject* o = ch.object.Get();
        if (!o) o = FindTarget(index);
        if (!o) return false;
        Transform& tr = o->transform();
        const bool hasZ = track && track->hasZ;
        const Sampler sample{track, t, step.key};
        auto changed = [&](bool differs) { return forced || !ch.written || differs; };
        switch (def.property) {
            case AnimatedProperty::Position: {
                const Vec3 v = sample.Vector({});
                if (!def.absolute) {
                    LayerOffset(ch, tr, v);
                    break;
                }
                const Vec3 cur = tr.localPosition();
                Vec3 next = cur;
                if (changed(v != ch.lastVector)) {
                    ch.written = true;
                    ch.lastVector = v;
                    next = {v.x, v.y, hasZ ? v.z : cur.z};
                }
                if (next != cur) tr.SetLocalPosition(next);
                break;
            }
            case AnimatedProperty::Rotation: {
                const Vec3 v = sample.Vector({});
                if (!def.absolute) {
                    LayerTurn(ch, tr, v.x);
                    break;
                }
                const Vec3 e = tr.localEulerAngles();
                Vec3 next = e;
                if (changed(v.x != ch.lastVector.x)) {
                    ch.written = true;
                    ch.lastVector = v;
                    next.z = v.x;
                }
                if (next != e) tr.SetLocalEulerAngles(next);
                break;
            }
            case AnimatedProperty::Scale: {
                const Vec3 v = sample.Vector({1, 1, 1});
                if (!def.absolute) {
                    LayerScale(ch, tr, v);
                    break;
                }
                const Vec3 cur = tr.localScale();
                Vec3 next = cur;
                if (changed(v != ch.lastVector)) {
                    ch.written = true;
                    ch.lastVector = v;
                    next = {v.x, v.y, hasZ ? v.z : cur.z};
                }
                if (next != cur) tr.SetLocalScale(next);
                break;
            }
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                auto* r = static_cast<SpriteRenderer*>(TargetComponent(index, *o));
                if (!r) return false;
                bool alphaOnly = def.property == AnimatedProperty::Alpha;
                Color want = alphaOnly ? Color{1, 1, 1, sample.Vector({1, 0, 0}).x} : sample.Tint();
                if (!def.absolute) {
                    LayerTint(ch, *r, want, alphaOnly);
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
            case AnimatedProperty::SpriteOffset:
            case AnimatedProperty::SpriteSize: {
                auto* r = static_cast<SpriteRenderer*>(TargetComponent(index, *o));
                if (!r) return false;
                const bool offset = def.property == AnimatedProperty::SpriteOffset;
                const Vec3 v = sample.Vector(offset ? Vec3{} : Vec3{1, 1, 1});
                if (!def.absolute) {
                    if (offset)
                        LayerSpriteOffset(ch, *r, {v.x, v.y});
                    else
                        LayerSpriteSize(ch, *r, {v.x, v.y});
                } else if (changed(v != ch.lastVector)) {
                    ch.written = true;
                    ch.lastVector = v;
                    (offset ? r->offset : r->size) = {v.x, v.y};
                }
                break;
            }
            case AnimatedProperty::Sprite: {
                // The same key as last time is the same picture: no string compare, no write.
                const Sprite* key = &sample.Key().sprite;
                if (!forced && ch.written && key == ch.lastSpriteKey) break;
                auto* r = static_cast<SpriteRenderer*>(TargetComponent(index, *o));
                if (!r) return false;
                if (!changed(key->source != ch.lastSprite)) break;
                ch.written = true;
                ch.lastSpriteKey = key;
                ch.lastSprite = key->source;
                r->sprite = *key;
                break;
            }
            case AnimatedProperty::ColliderEnabled:
            case AnimatedProperty::Enabled: {
                Component* c = TargetComponent(index, *o);
                if (!c) return false;
                const bool flag = sample.Key().flag;
                if (!changed(flag != ch.lastFlag)) break;
                ch.written = true;
                ch.lastFlag = flag;
                c->SetEnabled(flag);
                break;
            }
            case AnimatedProperty::Active: {
                const bool flag = sample.Key().flag;
                if (!changed(flag != ch.lastFlag)) break;
                ch.written = true;
                ch.lastFlag = flag;
                o->SetActive(flag);
                break;
            }
        }
        return true;
    }

    void Warn(const std::string& key, const std::string& text) {
        if (!warned_.insert(key).second) return;
        std::string where = owner_.gameObject() ? owner_.gameObject()->Path() : std::string("?");
        owner_.log().Warning("Animator on \"" + where + "\" (" +
                             (ctrl_ ? ctrl_->path : owner_.controller.path) + "): " + text);
    }

    // What a tick reads of its own state, on the struct's first cache line.
    Animator& owner_;
    const AnimatorController* bound_ = nullptr;  // ctrl_.get(), for the compare every tick makes
    StatePlan* plan_ = nullptr;                  // plans_[state_]: set by Enter, dropped with plans_
    double time_ = 0;
    double sampledTime_ = 0;  // the state time clipTime_ was worked out from
    double loopStart_ = 0;    // where the loop the clip time was last found in starts (see LoopClipTime)
    float clipTime_ = 0;
    float appliedTime_ = 0;  // clip time of the last pass
    unsigned binding_ = 0;   // which binding of a controller this is (parameter ids carry it)
    bool resting_ = false;   // see Apply
    bool dormant_ = false;   // see the end of Tick
    bool entering_ = false;
    bool untried_ = true;  // the current state's exits are yet to be tried against the parameters

    std::shared_ptr<const AnimatorController> ctrl_;
    AnimatorList* listedIn_ = nullptr;  // the module's list that ticks it (see AnimatorList)
    // Everything below is worked out from ctrl_ by Rebind and dropped with it.
    std::vector<Value> values_;
    std::vector<Channel> channels_;
    std::vector<StatePlan> plans_;
    std::vector<Exit> exits_;
    std::vector<Check> checks_;
    int state_ = -1;
    bool warnedStale_ = false;
    std::set<std::string> warned_;
};

// What a pass reads of a step ends on its first cache line.
static_assert(offsetof(Animator::Impl::Step, span) + offsetof(SpanCache, divides) < 64);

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

namespace {
// One write of a parameter, by name or by id alike: a change wakes the transitions.
using Value = Animator::Impl::Value;
void SetFlag(Animator::Impl& impl, Value* v, bool value) {
    if (!v || v->flag == value) return;
    v->flag = value;
    impl.Changed();
}
void SetNumber(Animator::Impl& impl, Value* v, float value) {
    if (!v) return;
    if (!(v->number == value)) impl.Changed();
    v->number = value;
}
void SetInt(Animator::Impl& impl, Value* v, int value) {
    if (!v || v->integer == value) return;
    v->integer = value;
    impl.Changed();
}
}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    SetFlag(*impl_, impl_->Find(name, AnimatorParameterType::Bool), value);
}
bool Animator::GetBool(std::string_view name) const {
    auto* v = impl_->Find(name, AnimatorParameterType::Bool, true);
    return v && v->flag;
}
void Animator::SetTrigger(std::string_view name) {
    SetFlag(*impl_, impl_->Find(name, AnimatorParameterType::Trigger), true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetFlag(*impl_, impl_->Find(name, AnimatorParameterType::Trigger), false);
}
void Animator::SetFloat(std::string_view name, float value) {
    SetNumber(*impl_, impl_->Find(name, AnimatorParameterType::Float), value);
}
float Animator::GetFloat(std::string_view name) const {
    auto* v = impl_->Find(name, AnimatorParameterType::Float);
    return v ? v->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    SetInt(*impl_, impl_->Find(name, AnimatorParameterType::Int), value);
}
int Animator::GetInteger(std::string_view name) const {
    auto* v = impl_->Find(name, AnimatorParameterType::Int);
    return v ? v->integer : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    return impl_->Has(name);
}
AnimatorParameterId Animator::ParameterId(std::string_view name, AnimatorParameterType type) const {
    return impl_->IdOf(name, type);
}
bool Animator::IsCurrent(AnimatorParameterId id) const {
    return impl_->Current(id);
}
void Animator::SetBool(AnimatorParameterId id, bool value) {
    SetFlag(*impl_, impl_->At(id, AnimatorParameterType::Bool), value);
}
bool Animator::GetBool(AnimatorParameterId id) const {
    auto* v = impl_->At(id, AnimatorParameterType::Bool, true);
    return v && v->flag;
}
void Animator::SetTrigger(AnimatorParameterId id) {
    SetFlag(*impl_, impl_->At(id, AnimatorParameterType::Trigger), true);
}
void Animator::ResetTrigger(AnimatorParameterId id) {
    SetFlag(*impl_, impl_->At(id, AnimatorParameterType::Trigger), false);
}
void Animator::SetFloat(AnimatorParameterId id, float value) {
    SetNumber(*impl_, impl_->At(id, AnimatorParameterType::Float), value);
}
float Animator::GetFloat(AnimatorParameterId id) const {
    auto* v = impl_->At(id, AnimatorParameterType::Float);
    return v ? v->number : 0.0f;
}
void Animator::SetInteger(AnimatorParameterId id, int value) {
    SetInt(*impl_, impl_->At(id, AnimatorParameterType::Int), value);
}
int Animator::GetInteger(AnimatorParameterId id) const {
    auto* v = impl_->At(id, AnimatorParameterType::Int);
    return v ? v->integer : 0;
}
const std::string& Animator::CurrentState() const {
    return impl_->StateName();
}
void Animator::Play(std::string_view state) {
    impl_->Play(state);
}
float Animator::normalizedTime() const {
    return impl_->Normalized();
}

// --- the module's list ---------------------------------------------------------------------

AnimatorList::~AnimatorList() {
    for (Animator::Impl* impl : impls_)
        if (impl) impl->listedIn_ = nullptr;
}

void AnimatorList::Add(Animator& animator) {
    Animator::Impl* impl = animator.impl();
    if (impl->listedIn_ == this) return;
    if (impl->listedIn_) impl->listedIn_->Remove(*impl);
    impls_.push_back(impl);
    impl->listedIn_ = this;
}

void AnimatorList::Remove(Animator::Impl& impl) {
    // Emptied, not erased: a pass may be reading the list by index.
    for (auto& slot : impls_)
        if (slot == &impl) slot = nullptr;
    impl.listedIn_ = nullptr;
    holes_ = true;
}

void AnimatorList::Tick(const Time& time) {
    // Animators listed by this pass (a child switched on) run from the next frame.
    const size_t count = impls_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator::Impl* impl = impls_[i];
        if (!impl) continue;
        // Ticked or not, a dormant animator would do nothing seen, active or not.
        if (!impl->Dormant() && impl->owner_.isActiveAndEnabled()) impl->Tick(time);
    }
    if (holes_) {
        std::erase(impls_, nullptr);
        holes_ = false;
    }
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
