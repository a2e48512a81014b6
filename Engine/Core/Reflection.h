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
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Component.h"
#include "EnumNames.h"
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

struct CopyContext;

// How a field is copied from one instance to another (Instantiate, template instances):
// declared for every field type below; types with a scene form of their own and no direct
// copy go through that form.
template <class T, class Enable = void>
struct FieldCopy;

class FieldVisitor {
public:
    // Collect records each field's address in order; Copy then assigns the collected fields
    // of another instance of the same type to this one's, field by field.
    enum class Mode { Read, Write, Collect, Copy };
    struct FieldRef {
        void* address;
        const std::type_info* type;
    };

    FieldVisitor(Mode mode, Json& node, FieldContext& ctx) : mode_(mode), node_(&node), ctx_(&ctx) {}
    // Reading only: the node is not copied.
    FieldVisitor(const Json& node, FieldContext& ctx) : mode_(Mode::Read), in_(&node), ctx_(&ctx) {}
    FieldVisitor(std::vector<FieldRef>& collect, CopyContext& copy);
    FieldVisitor(const std::vector<FieldRef>& from, CopyContext& copy, Mode copyMode);

    template <class T>
    FieldVisitor& operator()(const char* name, T& value) {
        switch (mode_) {
            case Mode::Read: {
                const Json& in = input();
                auto it = in.find(name);
                if (it == in.end()) return *this;
                visited_.insert(name);
                ctx_->fieldPath.push_back(name);
                FieldCodec<T>::Read(*it, value, *ctx_);
                ctx_->fieldPath.pop_back();
                break;
            }
            case Mode::Write:
                (*node_)[name] = FieldCodec<T>::Write(value, *ctx_);
                break;
            case Mode::Collect:
                collect_->push_back({&value, &typeid(T)});
                break;
            case Mode::Copy:
                if (next_ >= from_->size() || *(*from_)[next_].type != typeid(T)) {
                    mismatch_ = true;
                    break;
                }
                FieldCopy<T>::Copy(*static_cast<const T*>((*from_)[next_++].address), value, *copy_);
                break;
        }
        return *this;
    }
    bool reading() const { return mode_ == Mode::Read; }
    FieldContext& context() { return *ctx_; }
    // Reading: fails on members of the node that no field declared (ignoring `reserved`).
    void CheckUnknown(const std::set<std::string>& reserved) const;
    // Copying: true when every collected field was copied, in the same order and types.
    bool CopiedAll() const { return !mismatch_ && from_ && next_ == from_->size(); }

private:
    const Json& input() const { return in_ ? *in_ : *node_; }

    Mode mode_;
    Json* node_ = nullptr;
    const Json* in_ = nullptr;
    FieldContext* ctx_;
    std::set<std::string> visited_;
    std::vector<FieldRef>* collect_ = nullptr;
    const std::vector<FieldRef>* from_ = nullptr;
    CopyContext* copy_ = nullptr;
    size_t next_ = 0;
    bool mismatch_ = false;
};

// What a copy of an object tree needs: references into the copied tree go to the copies,
// all others stay as they are.
struct CopyContext {
    std::unordered_map<const GameObject*, GameObject*> map;
    // For the fields that go through their scene form.
    FieldContext json;
    std::vector<Handle<GameObject>> named;

    GameObject* Map(GameObject* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

inline FieldVisitor::FieldVisitor(std::vector<FieldRef>& collect, CopyContext& copy)
    : mode_(Mode::Collect), ctx_(&copy.json), collect_(&collect), copy_(&copy) {}
inline FieldVisitor::FieldVisitor(const std::vector<FieldRef>& from, CopyContext& copy, Mode)
    : mode_(Mode::Copy), ctx_(&copy.json), from_(&from), copy_(&copy) {}

template <class T, class Enable>
struct FieldCopy {
    static void Copy(const T& from, T& to, CopyContext& c) {
        Json j = FieldCodec<T>::Write(from, c.json);
        FieldCodec<T>::Read(j, to, c.json);
    }
};

// Plain values are copied as they are: their scene form holds exactly the value.
template <class T>
struct FieldCopy<
    T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                        std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>>> {
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};

template <class T>
struct FieldCopy<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& c) {
        std::vector<T> out(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCopy<T>::Copy(from[i], out[i], c);
        to = std::move(out);
    }
};

template <>
struct FieldCopy<Handle<GameObject>> {
    static void Copy(const Handle<GameObject>& from, Handle<GameObject>& to, CopyContext& c) {
        to.Reset(from ? c.Map(from.Get()) : nullptr);
    }
};

// Like the scene form, which names the owner: the copy refers to the first component of the
// type on the (copied) owner.
template <class T>
struct FieldCopy<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Copy(const Handle<T>& from, Handle<T>& to, CopyContext& c) {
        GameObject* owner = from ? c.Map(from->gameObject()) : nullptr;
        to.Reset(owner ? owner->template GetComponent<T>() : nullptr);
    }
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
concept FieldStruct =
    std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(T & t, FieldVisitor& f) {
    t.Fields(f);
};

template <FieldStruct T>
struct FieldCodec<T> {
    static void Read(const Json& j, T& v, FieldContext& c) {
        if (!j.is_object()) c.Fail("expected an object");
        FieldVisitor f(j, c);
        v.Fields(f);
        f.CheckUnknown({});
    }
    static Json Write(const T& v, FieldContext& c) {
        Json j = Json::object();
        FieldVisitor f(FieldVisitor::Mode::Write, j, c);
        const_cast<T&>(v).Fields(f);
        return j;
    }
};

template <FieldStruct T>
struct FieldCopy<T> {
    static void Copy(const T& from, T& to, CopyContext& c) {
        std::vector<FieldVisitor::FieldRef> fields;
        FieldVisitor collect(fields, c);
        const_cast<T&>(from).Fields(collect);
        FieldVisitor put(fields, c, FieldVisitor::Mode::Copy);
        to.Fields(put);
        if (put.CopiedAll()) return;
        // Fields that depend on their values: through the scene form.
        Json j = FieldCodec<T>::Write(from, c.json);
        FieldCodec<T>::Read(j, to, c.json);
    }
};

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

// The bound calls, retargeted like any reference, with their plain argument; listeners added
// from code belong to the original and are not copied.
template <>
struct FieldCopy<Event> {
    static void Copy(const Event& from, Event& to, CopyContext& c) {
        std::vector<EventCall> calls;
        calls.reserve(from.calls.size());
        for (const EventCall& call : from.calls) {
            if (!call.target) continue;
            EventCall copy;
            copy.target.Reset(c.Map(call.target.Get()));
            copy.component = call.component;
            copy.method = call.method;
            copy.arg.value = call.arg.value;
            calls.push_back(std::move(copy));
        }
        to.calls = std::move(calls);
    }
};

}  // namespace engine
