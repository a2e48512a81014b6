#pragma once
// Serialised fields. A component lists its fields once in Fields(FieldVisitor&):
//
//   void Fields(FieldVisitor& f) override {
//       f("moveSpeed", moveSpeed);
//       f("target", target);          // Handle<GameObject> or Handle<SomeComponent>
//   }
//
// The same list reads scene files, copies instances and dumps objects. Each field type has
// a FieldCodec<T> with Read (JSON to value, failing with a reason) and Write.

#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Component.h"
#include "GameObject.h"
#include "Json.h"
#include "Math.h"

namespace engine {

class Runtime;

// Thrown inside the loader only; the scene loader turns it into one error line.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a field is being read or written, and how references are resolved or named.
struct FieldContext {
    Runtime* runtime = nullptr;
    std::string file;
    std::string objectPath;
    std::string component;
    std::vector<std::string> fieldPath;
    // Reading a copy of objects already read once: their data files were reported then.
    bool copying = false;
    // Reading: turns a reference string into an object (nullptr: unresolved).
    std::function<GameObject*(const std::string&)> resolve;
    // Writing: names an object so that resolve can find it again.
    std::function<std::string(const GameObject*)> name;

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& reason) const;
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised per field type

// Names for an enum's members in scene files; without a specialisation enums are numbers.
template <class E>
struct EnumNames {
    static constexpr bool kDefined = false;
};

class FieldVisitor {
public:
    enum class Mode { Read, Write };
    FieldVisitor(Mode mode, Json& node, FieldContext& ctx) : mode_(mode), node_(node), ctx_(ctx) {}

    template <class T>
    FieldVisitor& operator()(const char* name, T& value) {
        if (mode_ == Mode::Read) {
            auto it = node_.find(name);
            if (it == node_.end()) return *this;
            visited_.insert(name);
            ctx_.fieldPath.push_back(name);
            FieldCodec<T>::Read(*it, value, ctx_);
            ctx_.fieldPath.pop_back();
        } else {
            node_[name] = FieldCodec<T>::Write(value, ctx_);
        }
        return *this;
    }
    bool reading() const { return mode_ == Mode::Read; }
    FieldContext& context() { return ctx_; }
    // Reading: fails on members of the node that no field declared (ignoring `reserved`).
    void CheckUnknown(const std::set<std::string>& reserved) const;

private:
    Mode mode_;
    Json& node_;
    FieldContext& ctx_;
    std::set<std::string> visited_;
};

// --- codecs of the plain types ----------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, FieldContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(const bool& v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, FieldContext& c) {
        if (!j.is_number_integer()) c.Fail("expected a whole number");
        if (!JsonToInteger(j, v))
            c.Fail("the number " + j.dump() + " is out of range (" +
                   std::to_string(std::numeric_limits<T>::min()) + ".." +
                   std::to_string(std::numeric_limits<T>::max()) + ")");
    }
    static Json Write(const T& v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, FieldContext& c) {
        if (!j.is_number()) c.Fail("expected a number");
        if constexpr (std::is_same_v<T, float>) {
            if (!JsonToFloat(j, v)) c.Fail("the number " + j.dump() + " is out of range");
        } else {
            v = j.get<T>();
        }
    }
    static Json Write(const T& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, FieldContext& c) {
        if (!j.is_string()) c.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, FieldContext&) { return v; }
};

float ReadNumber(const Json& j, FieldContext& c);

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, FieldContext& c);
    static Json Write(const Vec2& v, FieldContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, FieldContext& c);
    static Json Write(const Vec3& v, FieldContext&) { return Json::array({v.x, v.y, v.z}); }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, FieldContext& c);
    static Json Write(const Color& v, FieldContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, FieldContext& c) {
        if constexpr (EnumNames<E>::kDefined) {
            if (j.is_string()) {
                const auto& names = EnumNames<E>::Names();
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == j.get<std::string>()) {
                        v = static_cast<E>(i);
                        return;
                    }
                c.Fail("unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        if (!j.is_number_integer()) c.Fail("expected an enumeration value");
        int n = 0;
        // A number past the names is the component's to judge; one past an int is not a value.
        if (!JsonToInteger(j, n)) c.Fail("the enumeration value " + j.dump() + " is out of range");
        v = static_cast<E>(n);
    }
    static Json Write(const E& v, FieldContext&) {
        if constexpr (EnumNames<E>::kDefined) {
            const auto& names = EnumNames<E>::Names();
            auto i = static_cast<size_t>(v);
            if (i < names.size()) return names[i];
        }
        return static_cast<int>(v);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, FieldContext& c) {
        if (!j.is_array()) c.Fail("expected a list");
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            c.fieldPath.push_back("[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(j[i], out[i], c);
            c.fieldPath.pop_back();
        }
        v = std::move(out);
    }
    static Json Write(const std::vector<T>& v, FieldContext& c) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, c));
        return a;
    }
};

// Plain structs that declare their own fields: void Fields(FieldVisitor&).
template <class T>
    struct FieldCodec < T,
    std::enable_if_t < std::is_class_v<T>&& requires(T& t, FieldVisitor& f) {
    t.Fields(f);
} && !std::is_base_of_v < Component, T >>> {static void Read(const Json& j, T& v, FieldContext& c){
                                               if (!j.is_object()) c.Fail("expected an object");
Json copy = j;
FieldVisitor f(FieldVisitor::Mode::Read, copy, c);
v.Fields(f);
f.CheckUnknown({});
}  // namespace engine
static Json Write(const T& v, FieldContext& c) {
    Json j = Json::object();
    FieldVisitor f(FieldVisitor::Mode::Write, j, c);
    const_cast<T&>(v).Fields(f);
    return j;
}
}
;

// References: a string naming an object ("#id", "#id/Child/Path", or "template:File.json"),
// or null for none.
template <>
struct FieldCodec<Handle<GameObject>> {
    static void Read(const Json& j, Handle<GameObject>& v, FieldContext& c);
    static Json Write(const Handle<GameObject>& v, FieldContext& c);
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const Json& j, Handle<T>& v, FieldContext& c) {
        Handle<GameObject> o;
        FieldCodec<Handle<GameObject>>::Read(j, o, c);
        if (!o) {
            v.Reset();
            return;
        }
        T* comp = o->template GetComponent<T>();
        if (!comp) c.Fail("object \"" + o->Path() + "\" has no component of the referenced type");
        v.Reset(comp);
    }
    static Json Write(const Handle<T>& v, FieldContext& c) {
        Handle<GameObject> o(v ? v->gameObject() : nullptr);
        return FieldCodec<Handle<GameObject>>::Write(o, c);
    }
};

// --- events bound in scene data ----------------------------------------------------------

// One call of an event: a method of a component on a target object, with an optional
// static argument. In scene files: {"target": "#id", "component": "Type", "method": "Name", "arg": 1}.
struct EventCall {
    Handle<GameObject> target;
    std::string component;
    std::string method;
    EventArgs arg;
};

// A list of calls made when something happens (a click, an input action), plus listeners
// added from code.
class Event {
public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void(const EventArgs&)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Calls every bound method; the caller's payload is passed when the call has no static argument.
    void Invoke(const EventArgs& args = {}) const;
    bool Empty() const { return calls.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void(const EventArgs&)>> listeners_;
};

template <>
struct FieldCodec<Event> {
    static void Read(const Json& j, Event& v, FieldContext& c);
    static Json Write(const Event& v, FieldContext& c);
};

}  // namespace engine
