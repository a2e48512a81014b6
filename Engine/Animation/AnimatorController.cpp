// Reads animator controller files (the format is documented at the top of Animator.cpp).
// Every field is checked, so a typo is one clear error instead of an animation that
// silently does nothing.

#include "Engine/Animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Engine/Core/Json.h"
#include "Engine/Core/Reflection.h"

namespace engine {

// Turns the JSON text of an animator controller into an AnimatorController whose conditions,
// transitions and tracks refer to parameters, states and channels by list index instead of by
// name. ParseAnimatorController runs a Parser over the parsed text. The Parser fills the lists in
// a fixed order, because later sections look up names that earlier ones added. Nested Field
// objects keep the current position in a shared FieldContext, and a failed check leaves by
// exception, so the code after a Fail call relies on it not returning. The looping-time functions
// stand apart from parsing and map a play time to a time within one loop.
int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A linear search that gives -1 for no match. States calls it before adding a state, to catch
// duplicates, and StateRef calls it to turn a name into an index.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

using detail::kExactLoops;

float LoopClipTime(float t, float length) {
    // In double, q * length and t - q * length are exact while q stays below 2^28 (both are
    // whole multiples of the smaller of t's and length's last bit, within 53 bits), and a
    // remainder is always exact in float. The quotient of two floats lies too far from any
    // whole number it is not for double's rounding to cross one, so the steps back into
    // [0, length) are only a safeguard. Past 2^28 loops (or for inf), std::fmod itself.
    const double tt = t, len = length;
    // Written as a negated less-than so that a NaN t leaves here too. So does a length of 0, whose
    // limit is 0, which keeps the division below from ever dividing by zero for t >= 0.
    if (!(tt < len * kExactLoops)) return std::fmod(t, length);
    // For t = 7.5 and length = 2, the quotient 3.75 floors to 3 whole loops and r is 7.5 - 6 =
    // 1.5.
    const double q = std::floor(tt / len);
    double r = tt - q * len;
    if (r < 0)
        r += len;
    else if (r >= len)
        r -= len;
    return static_cast<float>(r);
}

// The inline LoopClipTime comes here when t minus the remembered start falls outside the loop.
// With a span of 2, t = 7.5 stores a start of 6, so 7.75 then needs only a subtraction to give
// 1.75. At 8 the difference is 2, no longer below the span, and the start moves on to 8.
float LoopClipTimeAfresh(float t, const ClipLoop& loop, double& loopStart) {
    const double tt = t;
    // From exactBelow on, the start is reset to 0. The inline version compares t with the same
    // limit before it subtracts, so it does not use the start there. A default ClipLoop has a
    // limit of 0, so for t >= 0 it never divides by its zero span.
    loopStart = tt < loop.exactBelow ? std::floor(tt / loop.span) * loop.span : 0;
    return LoopClipTime(t, loop.length);
}

namespace {

// Reserved: States refuses it as a state name, and StateRef accepts it only as the source of a
// transition.
constexpr const char* kAnyState = "AnyState";

// Names one level of the field path for the error message while it is being read.
class Field {
public:
    Field(FieldContext& c, std::string name) : c_(c) { c_.fieldPath.push_back(std::move(name)); }
    Field(FieldContext& c, size_t index) : c_(c) {
        c_.fieldPath.push_back("[" + std::to_string(index) + "]");
    }
    // This also runs while an exception unwinds, so the path is already shortened when the error
    // is caught. The handler in ParseAnimatorController therefore uses only the text the error
    // itself carries.
    ~Field() { c_.fieldPath.pop_back(); }
    // A copy would pop a second level for a single push and leave the path wrong for everything
    // read afterwards.
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

private:
    FieldContext& c_;
};

// Meant for one document: it appends to `out` and expects its lists to be empty at the start. It
// owns neither the context nor the controller, so both must outlive it.
class Parser {
public:
    Parser(FieldContext& c, AnimatorController& out) : c_(c), out_(out) {}

    // The order of the calls matters. States looks up named clips, defaultState and transitions
    // look up states, and conditions look up parameters, so moving a section ahead of one it
    // depends on would reject valid names.
    void Document(const Json& doc) {
        if (!doc.is_object()) c_.Fail("a controller is a JSON object with \"states\"");
        Members(doc, {"parameters", "clips", "states", "defaultState", "transitions"});
        if (doc.contains("parameters")) Parameters(doc["parameters"]);
        if (doc.contains("clips")) Clips(doc["clips"]);
        if (!doc.contains("states")) c_.Fail("missing \"states\"");
        States(doc["states"]);
        // Without this field the index stays 0, the first state, which exists because States
        // refuses an empty list.
        if (doc.contains("defaultState")) {
            Field f(c_, "defaultState");
            out_.defaultState = StateRef(doc["defaultState"], false);
        }
        if (doc.contains("transitions")) Transitions(doc["transitions"]);
    }

private:
    // Callers check that j is an object first, since the keys of the iterator exist only for
    // objects.
    void Members(const Json& j, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known =
                std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
            if (!known) {
                // Adds the offending key to the path, so the error points at the key itself and
                // not just at the object around it.
                Field f(c_, it.key());
                c_.Fail("unknown field");
            }
        }
    }

    // Like List, hands back the reference it was given, so a check can wrap an expression without
    // copying any JSON. The result lives only as long as the document.
    const Json& Object(const Json& j) {
        if (!j.is_object()) c_.Fail("expected an object");
        return j;
    }
    const Json& List(const Json& j) {
        if (!j.is_array()) c_.Fail("expected a list");
        return j;
    }
    float Number(const Json& j) {
        if (!j.is_number()) c_.Fail("expected a number");
        double d = j.get<double>();
        // Checked in double before narrowing: a value beyond float's range, about 3.4e38, could
        // not be converted. Both signs are allowed, so -1e30 passes and 1e31 fails.
        if (!std::isfinite(d) || std::fabs(d) > 1e30) c_.Fail("number out of range");
        return static_cast<float>(d);
    }
    float Time(const Json& j) {
        float t = Number(j);
        if (t < 0) c_.Fail("expected a time of 0 or more");
        return t;
    }
    // A number written with a fraction is refused even when it is whole, so 3 passes and 3.0 does
    // not. One that does not fit an int fails instead of wrapping.
    int Integer(const Json& j) {
        if (!j.is_number_integer()) c_.Fail("expected a whole number");
        int v = 0;
        if (!JsonToInteger(j, v)) c_.Fail("number out of range");
        return v;
    }
    bool Flag(const Json& j) {
        if (!j.is_boolean()) c_.Fail("expected true or false");
        return j.get<bool>();
    }
    std::string Text(const Json& j) {
        if (!j.is_string()) c_.Fail("expected a string");
        return j.get<std::string>();
    }
    // For names that are looked up or must identify something. A track's path is read with Text
    // instead, because an empty path is valid there and means the animator's own object.
    std::string Name(const Json& j) {
        std::string n = Text(j);
        if (n.empty()) c_.Fail("a name must not be empty");
        return n;
    }

    // --- parameters

    void Parameters(const Json& list) {
        Field f(c_, "parameters");
        List(list);
        for (size_t i = 0; i < list.size(); ++i) {
            Field fi(c_, i);
            const Json& p = Object(list[i]);
            Members(p, {"name", "type", "default"});
            AnimatorParameter param;
            {
                Field fn(c_, "name");
                if (!p.contains("name")) c_.Fail("missing");
                param.name = Name(p["name"]);
                // Compares with the parameters already added, so the later of two equal names is
                // the one reported. Unique names let Condition resolve each name to exactly one
                // index.
                if (out_.ParameterIndex(param.name) >= 0)
                    c_.Fail("parameter \"" + param.name + "\" is declared twice");
            }
            {
                Field ft(c_, "type");
                if (!p.contains("type")) c_.Fail("missing (bool, trigger, float or int)");
                std::string type = Text(p["type"]);
                if (type == "bool")
                    param.type = AnimatorParameterType::Bool;
                else if (type == "trigger")
                    param.type = AnimatorParameterType::Trigger;
                else if (type == "float")
                    param.type = AnimatorParameterType::Float;
                else if (type == "int")
                    param.type = AnimatorParameterType::Int;
                else
                    c_.Fail("unknown type \"" + type + "\" (bool, trigger, float or int)");
            }
            // Read after the type, which decides what kind of value is legal. Only the member for
            // that type is set, and the others keep their zero or false.
            if (p.contains("default")) {
                Field fd(c_, "default");
                switch (param.type) {
                    case AnimatorParameterType::Bool:
                        param.defaultBool = Flag(p["default"]);
                        break;
                    case AnimatorParameterType::Trigger:
                        c_.Fail("a trigger has no default");
                        break;
                    case AnimatorParameterType::Float:
                        param.defaultFloat = Number(p["default"]);
                        break;
                    case AnimatorParameterType::Int:
                        param.defaultInt = Integer(p["default"]);
                        break;
                }
            }
            // The position in this list is the index that conditions store, so entries must not be
            // reordered or removed later.
            out_.parameters.push_back(std::move(param));
        }
    }

    // --- clips

    void Clips(const Json& clips) {
        Field f(c_, "clips");
        Object(clips);
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            Field fc(c_, it.key());
            // States that name this clip share the one object. A clip that no state uses is still
            // parsed in full, so its errors are reported and its channels are added.
            named_[it.key()] = Clip(it.value());
        }
    }

    // Used both for the entries of "clips" and for a clip written directly inside a state. Without
    // tracks it yields a clip that drives nothing and has length 0 unless one is given.
    std::shared_ptr<const AnimationClip> Clip(const Json& j) {
        Object(j);
        Members(j, {"length", "loop", "tracks"});
        auto clip = std::make_shared<AnimationClip>();
        if (j.contains("loop")) {
            Field f(c_, "loop");
            clip->loop = Flag(j["loop"]);
        }
        float lastKey = 0;
        if (j.contains("tracks")) {
            Field f(c_, "tracks");
            const Json& tracks = List(j["tracks"]);
            std::set<int> used;
            for (size_t i = 0; i < tracks.size(); ++i) {
                Field fi(c_, i);
                AnimationTrack t = Track(tracks[i]);
                // Channel indices are equal only when property, path, component and the absolute
                // flag all match, so a repeated index means a repeated target within this clip.
                if (!used.insert(t.channel).second)
                    c_.Fail("another track of this clip drives the same property");
                // back() is valid because Track refuses an empty key list, and it is the latest
                // key because Track enforces time order.
                lastKey = std::max(lastKey, t.keys.back().time);
                clip->tracks.push_back(std::move(t));
            }
        }
        // Tracks whose last keys are at 0.5 and 1.2 give a length of 1.2. An explicit "length"
        // then replaces it, and may be shorter or longer than the keys.
        clip->length = lastKey;
        if (j.contains("length")) {
            Field f(c_, "length");
            clip->length = Time(j["length"]);
        }
        return clip;
    }

    // Properties whose values have nothing in between to blend to. Track uses this to make them
    // step, to refuse "linear" and to refuse "absolute" for them.
    static bool Discrete(AnimatedProperty p) {
        return p == AnimatedProperty::Sprite || p == AnimatedProperty::ColliderEnabled ||
               p == AnimatedProperty::Enabled || p == AnimatedProperty::Active;
    }

    // The property is read first because it decides which other fields are required or forbidden
    // and how each key's value is read. The channel is looked up last, once all the fields that
    // identify it are set.
    AnimationTrack Track(const Json& j) {
        Object(j);
        Members(j, {"property", "path", "component", "absolute", "interpolation", "keys"});
        AnimationChannel ch;
        {
            Field f(c_, "property");
            if (!j.contains("property")) c_.Fail("missing");
            static const std::map<std::string, AnimatedProperty> kNames = {
                {"position", AnimatedProperty::Position},
                {"rotation", AnimatedProperty::Rotation},
                {"scale", AnimatedProperty::Scale},
                {"color", AnimatedProperty::Color},
                {"alpha", AnimatedProperty::Alpha},
                {"spriteOffset", AnimatedProperty::SpriteOffset},
                {"spriteSize", AnimatedProperty::SpriteSize},
                {"sprite", AnimatedProperty::Sprite},
                {"colliderEnabled", AnimatedProperty::ColliderEnabled},
                {"enabled", AnimatedProperty::Enabled},
                {"active", AnimatedProperty::Active}};
            std::string name = Text(j["property"]);
            auto it = kNames.find(name);
            if (it == kNames.end())
                c_.Fail("unknown property \"" + name +
                        "\" (position, rotation, scale, color, alpha, spriteOffset, spriteSize, sprite, "
                        "colliderEnabled, enabled, active)");
            ch.property = it->second;
        }
        if (j.contains("path")) {
            Field f(c_, "path");
            ch.path = Text(j["path"]);
        }
        // Covers both a missing path and an empty one. The Field is opened again because the one
        // above has already gone out of scope.
        if (ch.property == AnimatedProperty::Active && ch.path.empty()) {
            Field f(c_, "path");
            c_.Fail(
                "an \"active\" track needs the path of a child (an animator cannot switch its own object)");
        }
        // The component and the "enabled" property go together in both directions: a component on
        // another property is an error, and so is an "enabled" track without one.
        if (j.contains("component")) {
            Field f(c_, "component");
            if (ch.property != AnimatedProperty::Enabled)
                c_.Fail("only an \"enabled\" track names a component");
            ch.component = Name(j["component"]);
        } else if (ch.property == AnimatedProperty::Enabled) {
            Field f(c_, "component");
            c_.Fail("an \"enabled\" track needs the component type");
        }
        AnimationTrack track;
        track.step = Discrete(ch.property);
        if (j.contains("absolute")) {
            Field f(c_, "absolute");
            // Tested before the value is read, so even "absolute": false is refused on these
            // properties.
            if (Discrete(ch.property))
                c_.Fail("only transform, colour and sprite offset and size tracks can be absolute");
            ch.absolute = Flag(j["absolute"]);
        }
        if (j.contains("interpolation")) {
            Field f(c_, "interpolation");
            std::string mode = Text(j["interpolation"]);
            // "step" is allowed on every property. "linear" changes nothing, as a track that can
            // blend already starts with step off, and a discrete one is refused below.
            if (mode == "step")
                track.step = true;
            else if (mode != "linear")
                c_.Fail("expected \"linear\" or \"step\"");
            else if (Discrete(ch.property))
                c_.Fail("this property only steps from key to key");
        }
        {
            Field f(c_, "keys");
            if (!j.contains("keys")) c_.Fail("missing");
            const Json& keys = List(j["keys"]);
            if (keys.empty()) c_.Fail("a track needs at least one key");
            for (size_t i = 0; i < keys.size(); ++i) {
                Field fi(c_, i);
                const Json& k = keys[i];
                if (!k.is_array() || k.size() != 2) c_.Fail("a key is [time, value]");
                AnimationKey key;
                key.time = Time(k[0]);
                // Only a step back in time is an error. Two keys at the same time, such as 0.5 and
                // 0.5, are accepted and keep their file order.
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    c_.Fail("keys must be in time order");
                // Fills in the key and may also set the track's hasZ, which is why the track is
                // passed along.
                Value(ch.property, k[1], key, track);
                // Both packed lists grow once per key, so index i means the same key in keys,
                // times and vectors. The copies are made before the key is moved away.
                track.times.push_back(key.time);
                track.vectors.push_back(key.vector);
                track.keys.push_back(std::move(key));
            }
        }
        track.channel = ChannelIndex(ch);
        return track;
    }

    // An [x, y] or, where a z is allowed, [x, y, z] vector; a missing z is `z`.
    Vec3 Vector(const Json& v, bool allowZ, float z, AnimationTrack& track) {
        // Two numbers always pass; three pass only where a z is allowed.
        if (!v.is_array() || (v.size() != 2 && (!allowZ || v.size() != 3)))
            c_.Fail(allowZ ? "expected [x, y] or [x, y, z]" : "expected [x, y]");
        // One key with a z marks the whole track. Position keys [1, 2] and [1, 2, 5] set hasZ, and
        // the first key then has a z of 0.
        track.hasZ = track.hasZ || v.size() == 3;
        return {Number(v[0]), Number(v[1]), v.size() == 3 ? Number(v[2]) : z};
    }

    // A factor: one number for x and y alike, or a vector.
    Vec3 Factor(const Json& v, bool allowZ, AnimationTrack& track) {
        if (v.is_number()) {
            float s = Number(v);
            // A plain 2 becomes {2, 2, 1}: z keeps the neutral factor 1 and hasZ is left alone.
            return {s, s, 1};
        }
        // Vector would reject this as well, but its message would not mention that a single number
        // is allowed.
        if (!v.is_array())
            c_.Fail(allowZ ? "expected a number, [x, y] or [x, y, z]" : "expected a number or [x, y]");
        return Vector(v, allowZ, 1, track);
    }

    // Writes just the member of the key that the property uses. For colour, sprite and flag keys
    // the vector stays at its default, so the track's packed vectors carry nothing useful for
    // them.
    void Value(AnimatedProperty p, const Json& v, AnimationKey& key, AnimationTrack& track) {
        switch (p) {
            case AnimatedProperty::Position:
                key.vector = Vector(v, true, 0, track);
                break;
            case AnimatedProperty::Rotation:
            case AnimatedProperty::Alpha:
                // A single number goes into x, so that rotation and alpha travel in the packed
                // vectors like positions do.
                key.vector = {Number(v), 0, 0};
                break;
            case AnimatedProperty::Scale:
                key.vector = Factor(v, true, track);
                break;
            case AnimatedProperty::SpriteOffset:
                key.vector = Vector(v, false, 0, track);
                break;
            case AnimatedProperty::SpriteSize:
                key.vector = Factor(v, false, track);
                break;
            case AnimatedProperty::Color:
                FieldCodec<Color>::Read(v, key.color, c_);
                break;
            case AnimatedProperty::Sprite: {
                // A null and an empty string take the same way through Sprite::Parse and give the
                // same key.
                std::string source = v.is_null() ? std::string() : Text(v);
                std::string error;
                key.sprite = Sprite::Parse(source, &error);
                // Raised again through the context, so a sprite error also names the track and key
                // it came from.
                if (!error.empty()) c_.Fail(error);
                break;
            }
            case AnimatedProperty::ColliderEnabled:
            case AnimatedProperty::Enabled:
            case AnimatedProperty::Active:
                key.flag = Flag(v);
                break;
        }
    }

    // Finds or adds. If one clip moves the animator's own object and a second tints it, they get
    // channels 0 and 1; a third clip that moves it gets 0 again. Nothing is removed from the list,
    // so an index stays valid.
    int ChannelIndex(const AnimationChannel& ch) {
        for (size_t i = 0; i < out_.channels.size(); ++i)
            if (out_.channels[i] == ch) return static_cast<int>(i);
        out_.channels.push_back(ch);
        return static_cast<int>(out_.channels.size() - 1);
    }

    // --- states

    void States(const Json& list) {
        Field f(c_, "states");
        List(list);
        if (list.empty()) c_.Fail("a controller needs at least one state");
        for (size_t i = 0; i < list.size(); ++i) {
            Field fi(c_, i);
            const Json& s = Object(list[i]);
            Members(s, {"name", "clip", "speed"});
            AnimatorStateData state;
            {
                Field fn(c_, "name");
                if (!s.contains("name")) c_.Fail("missing");
                state.name = Name(s["name"]);
                // A state with this name could never be the source of a transition, because
                // StateRef would read it as any state.
                if (state.name == kAnyState) c_.Fail("\"AnyState\" is the name of the any-state source");
                if (out_.StateIndex(state.name) >= 0)
                    c_.Fail("state \"" + state.name + "\" is declared twice");
            }
            if (s.contains("clip")) {
                Field fc(c_, "clip");
                const Json& clip = s["clip"];
                // A string picks a clip read earlier by Clips and shares it. Anything else is
                // parsed here as a clip of this state alone, and Clip rejects whatever is not an
                // object.
                if (clip.is_string()) {
                    auto it = named_.find(clip.get<std::string>());
                    if (it == named_.end())
                        c_.Fail("no clip \"" + clip.get<std::string>() + "\" in \"clips\"");
                    state.clip = it->second;
                } else {
                    state.clip = Clip(clip);
                }
            } else {
                // A state without a clip gets an empty one of length 0, which keeps the promise
                // that a state's clip is never null.
                state.clip = std::make_shared<AnimationClip>();
            }
            if (s.contains("speed")) {
                Field fs(c_, "speed");
                // Has no lower limit, so zero and negative speeds are accepted.
                state.speed = Number(s["speed"]);
            }
            out_.states.push_back(std::move(state));
        }
    }

    // A result of -1 means any state and nothing else, because an unknown name fails instead of
    // returning. With allowAny off, "AnyState" is just an unknown name, as no state can be called
    // that.
    int StateRef(const Json& j, bool allowAny) {
        std::string name = Name(j);
        if (allowAny && name == kAnyState) return -1;
        int i = out_.StateIndex(name);
        if (i < 0) c_.Fail("no state \"" + name + "\"");
        return i;
    }

    // --- transitions

    void Transitions(const Json& list) {
        Field f(c_, "transitions");
        List(list);
        for (size_t i = 0; i < list.size(); ++i) {
            Field fi(c_, i);
            const Json& t = Object(list[i]);
            Members(t, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
            AnimatorTransition tr;
            {
                Field ff(c_, "from");
                if (!t.contains("from")) c_.Fail("missing (a state name or \"AnyState\")");
                tr.from = StateRef(t["from"], true);
            }
            {
                Field ft(c_, "to");
                if (!t.contains("to")) c_.Fail("missing");
                tr.to = StateRef(t["to"], false);
            }
            if (t.contains("conditions")) {
                Field fc(c_, "conditions");
                const Json& conds = List(t["conditions"]);
                for (size_t k = 0; k < conds.size(); ++k) {
                    Field fk(c_, k);
                    tr.conditions.push_back(Condition(conds[k]));
                }
            }
            if (t.contains("exitTime")) {
                Field fe(c_, "exitTime");
                // Has no upper limit, so a value above 1 is accepted.
                tr.exitTime = Time(t["exitTime"]);
            }
            if (t.contains("canTransitionToSelf")) {
                Field fs(c_, "canTransitionToSelf");
                // Refused for a named source whatever the value is, even false.
                if (tr.from != -1) c_.Fail("only an \"AnyState\" transition can lead to the state it leaves");
                tr.canTransitionToSelf = Flag(t["canTransitionToSelf"]);
            }
            // An empty "conditions" list counts as none. The second test asks whether an exitTime
            // was given, not whether it is nonzero, so an exitTime of 0 is enough.
            if (tr.conditions.empty() && !tr.exitTime)
                c_.Fail("a transition needs conditions or an exitTime, or it would fire on every frame");
            out_.transitions.push_back(std::move(tr));
        }
    }

    // The parameter's type decides which comparisons are legal and which member holds the value. A
    // condition makes one comparison, so a range such as above 1 and below 5 takes two conditions
    // in the same transition.
    AnimatorCondition Condition(const Json& j) {
        Object(j);
        Members(j, {"parameter", "equals", "notEquals", "greater", "less"});
        AnimatorCondition cond;
        AnimatorParameterType type;
        {
            Field fp(c_, "parameter");
            if (!j.contains("parameter")) c_.Fail("missing");
            std::string name = Name(j["parameter"]);
            cond.parameter = out_.ParameterIndex(name);
            if (cond.parameter < 0) c_.Fail("no parameter \"" + name + "\"");
            // Relies on parameters having been read already. The loop below needs the type to
            // judge each comparison.
            type = out_.parameters[static_cast<size_t>(cond.parameter)].type;
        }
        static const std::pair<const char*, ConditionMode> kModes[] = {
            {"equals", ConditionMode::Equals},
            {"notEquals", ConditionMode::NotEquals},
            {"greater", ConditionMode::Greater},
            {"less", ConditionMode::Less}};
        const char* found = nullptr;
        // Goes through the names in table order, not file order. With both "less" and "greater"
        // present, "greater" is taken first and the error is reported at "less".
        for (const auto& [name, mode] : kModes) {
            if (!j.contains(name)) continue;
            Field fm(c_, name);
            if (found)
                c_.Fail(std::string("a condition makes one comparison; it already has \"") + found + "\"");
            found = name;
            cond.mode = mode;
            const Json& v = j[name];
            switch (type) {
                case AnimatorParameterType::Trigger:
                    c_.Fail("a trigger condition has no comparison");
                    break;
                case AnimatorParameterType::Bool:
                    if (mode != ConditionMode::Equals) c_.Fail("a bool condition uses \"equals\"");
                    cond.flag = Flag(v);
                    break;
                case AnimatorParameterType::Float:
                    if (mode != ConditionMode::Greater && mode != ConditionMode::Less)
                        c_.Fail("a float condition uses \"greater\" or \"less\"");
                    cond.number = Number(v);
                    break;
                case AnimatorParameterType::Int:
                    // An int is the one type that accepts all four comparisons.
                    cond.integer = Integer(v);
                    break;
            }
        }
        // A trigger has passed the loop without a comparison, so the mode still holds its default
        // Equals and must be set here.
        if (type == AnimatorParameterType::Trigger) {
            cond.mode = ConditionMode::Trigger;
        } else if (!found) {
            c_.Fail("missing the comparison (\"equals\", \"notEquals\", \"greater\" or \"less\")");
        }
        return cond;
    }

    FieldContext& c_;
    AnimatorController& out_;
    // Holds clips by name only while parsing. States keep their own shared references, so a clip
    // no state took is freed with the parser.
    std::map<std::string, std::shared_ptr<const AnimationClip>> named_;
};

}  // namespace

// Leaves error untouched on success, so callers should judge by the returned pointer and not by
// the text.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const std::string& path,
                                                                  const std::string& text,
                                                                  std::string& error) {
    FieldContext ctx;
    ctx.file = path;
    JsonResult parsed = ParseJson(text);
    if (!parsed.value) {
        error = path + ": " + parsed.error;
        return nullptr;
    }
    auto out = std::make_shared<AnimatorController>();
    out->path = path;
    try {
        // Fills the controller in place. If an exception cuts this short, the half-filled object
        // is released on return and never reaches the caller.
        Parser(ctx, *out).Document(*parsed.value);
    } catch (const LoadError& e) {
        error = e.what();
        return nullptr;
    } catch (const Json::exception& e) {
        // The JSON library's own message does not know the file, so the path is put in front here.
        // A LoadError gets no such prefix, as its context was given the file above.
        error = path + ": " + e.what();
        return nullptr;
    }
    return out;
}

}  // namespace engine
