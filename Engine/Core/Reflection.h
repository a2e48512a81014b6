#pragma once
// Serialised fields. A component lists its fields once in Fields(FieldVisitor&):
//
//   void Fields(FieldVisitor& f) override {
//       f("moveSpeed", moveSpeed);
//       f("target", target);          // Handle<GameObject> or Handle<SomeComponent>
//   }
//
// The same list reads scene files, copies instances and dumps objects. Each field type has
// a FieldCodec<T> with Read (JSON to value, failing with a reason) and Write (value into a
// JSON node).
//
// This header only names the JSON type: every codec that looks inside a document is defined
// in Reflection.cpp, and the templates here (enums, lists, structs, component references)
// reach documents through the small functions declared below. Including it costs a
// component's source next to nothing; sources that build documents include Json.h.

#include <cstdint>
#include <functional>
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
#include "JsonFwd.h"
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
            case Mode::Read:
                if (const Json* member = BeginRead(name)) {
                    FieldCodec<T>::Read(*member, value, *ctx_);
                    EndRead();
                }
                break;
            case Mode::Write:
                FieldCodec<T>::Write(value, WriteSlot(name), *ctx_);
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
    const Json& input() const;
    // Reading: the member `name` of the node, marked as seen and entered in the field path,
    // or nullptr when the node has none. EndRead leaves the field path again.
    const Json* BeginRead(const char* name);
    void EndRead();
    // Writing: the member `name` of the node, created empty.
    Json& WriteSlot(const char* name);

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

// --- documents seen through functions --------------------------------------------------
//
// What the templates below need of a document, defined where the JSON library is included.

namespace json_access {

// Lists: fails with "expected a list" unless `j` is one.
size_t ListSize(const Json& j, FieldContext& c);
const Json& ListElement(const Json& j, size_t index);
// Makes `out` an empty list; Append adds a null element and returns it to be written.
void MakeList(Json& out);
Json& Append(Json& list);

// Objects: fails with "expected an object" unless `j` is one.
void ExpectObject(const Json& j, FieldContext& c);
void MakeObject(Json& out);

// Whole numbers of every width, read through 64 bits and checked against [min, max].
int64_t ReadSigned(const Json& j, int64_t min, int64_t max, FieldContext& c);
uint64_t ReadUnsigned(const Json& j, uint64_t max, FieldContext& c);
void WriteSigned(int64_t v, Json& out);
void WriteUnsigned(uint64_t v, Json& out);

float ReadFloat(const Json& j, FieldContext& c);
double ReadDouble(const Json& j, FieldContext& c);
void WriteDouble(double v, Json& out);

// Enumerations: a member's name when the enum has names, else its number.
int ReadEnum(const Json& j, const std::vector<std::string>* names, FieldContext& c);
void WriteEnum(int value, const std::vector<std::string>* names, Json& out);

// A component reference: the object named by `j`, then what `find` finds on it (nullptr for
// a null reference). Fails when the object has no component of the type.
using ComponentFinder = Component* (*)(const GameObject&);
Component* ReadComponentRef(const Json& j, ComponentFinder find, FieldContext& c);
void WriteComponentRef(const Component* target, Json& out, FieldContext& c);
// What `find` finds on the copy of the target's owner.
Component* CopyComponentRef(const Component* from, ComponentFinder find, CopyContext& c);

// A copy through the scene form: `write` the source into a document, `read` it back.
using ErasedWrite = void (*)(const void* from, Json& out, FieldContext& c);
using ErasedRead = void (*)(const Json& in, void* to, FieldContext& c);
void CopyThroughDocument(const void* from, void* to, ErasedWrite write, ErasedRead read, CopyContext& c);

}  // namespace json_access

template <class T>
void CopyThroughSceneForm(const T& from, T& to, CopyContext& c) {
    json_access::ErasedWrite write = [](const void* f, Json& out, FieldContext& fc) {
        FieldCodec<T>::Write(*static_cast<const T*>(f), out, fc);
    };
    json_access::ErasedRead read = [](const Json& in, void* t, FieldContext& fc) {
        FieldCodec<T>::Read(in, *static_cast<T*>(t), fc);
    };
    json_access::CopyThroughDocument(&from, &to, write, read, c);
}

template <class T, class Enable>
struct FieldCopy {
    static void Copy(const T& from, T& to, CopyContext& c) { CopyThroughSceneForm(from, to, c); }
};

// Plain values are copied as they are: their scene form holds exactly the value.
template <class T>
inline constexpr bool kPlainField =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

template <class T>
struct FieldCopy<T, std::enable_if_t<kPlainField<T>>> {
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

template <class T>
Component* FindComponentOf(const GameObject& o) {
    return o.GetComponent<T>();
}

// Like the scene form, which names the owner: the copy refers to the first component of the
// type on the (copied) owner.
template <class T>
struct FieldCopy<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Copy(const Handle<T>& from, Handle<T>& to, CopyContext& c) {
        Component* copy = json_access::CopyComponentRef(from.Get(), &FindComponentOf<T>, c);
        to.Reset(static_cast<T*>(copy));
    }
};

// --- codecs of the plain types ----------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, FieldContext& c);
    static void Write(const bool& v, Json& out, FieldContext& c);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    using Limits = std::numeric_limits<T>;

    static void Read(const Json& j, T& v, FieldContext& c) {
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(json_access::ReadSigned(j, Limits::min(), Limits::max(), c));
        else
            v = static_cast<T>(json_access::ReadUnsigned(j, Limits::max(), c));
    }
    static void Write(const T& v, Json& out, FieldContext&) {
        if constexpr (std::is_signed_v<T>)
            json_access::WriteSigned(v, out);
        else
            json_access::WriteUnsigned(v, out);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, FieldContext& c) {
        if constexpr (std::is_same_v<T, float>)
            v = json_access::ReadFloat(j, c);
        else
            v = static_cast<T>(json_access::ReadDouble(j, c));
    }
    static void Write(const T& v, Json& out, FieldContext&) {
        json_access::WriteDouble(static_cast<double>(v), out);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, FieldContext& c);
    static void Write(const std::string& v, Json& out, FieldContext& c);
};

float ReadNumber(const Json& j, FieldContext& c);

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, FieldContext& c);
    static void Write(const Vec2& v, Json& out, FieldContext& c);
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, FieldContext& c);
    static void Write(const Vec3& v, Json& out, FieldContext& c);
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, FieldContext& c);
    static void Write(const Color& v, Json& out, FieldContext& c);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, FieldContext& c) {
        v = static_cast<E>(json_access::ReadEnum(j, Names(), c));
    }
    static void Write(const E& v, Json& out, FieldContext&) {
        json_access::WriteEnum(static_cast<int>(v), Names(), out);
    }

private:
    static const std::vector<std::string>* Names() {
        if constexpr (EnumNames<E>::kDefined)
            return &EnumNames<E>::Names();
        else
            return nullptr;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, FieldContext& c) {
        std::vector<T> out(json_access::ListSize(j, c));
        for (size_t i = 0; i < out.size(); ++i) {
            c.fieldPath.push_back("[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(json_access::ListElement(j, i), out[i], c);
            c.fieldPath.pop_back();
        }
        v = std::move(out);
    }
    static void Write(const std::vector<T>& v, Json& out, FieldContext& c) {
        json_access::MakeList(out);
        for (const auto& e : v) FieldCodec<T>::Write(e, json_access::Append(out), c);
    }
};

// Plain structs that declare their own fields: void Fields(FieldVisitor&).
template <class T>
concept HasFields = requires(T& t, FieldVisitor& f) {
    t.Fields(f);
};

template <class T>
concept FieldStruct = std::is_class_v<T> && !std::is_base_of_v<Component, T> && HasFields<T>;

template <FieldStruct T>
struct FieldCodec<T> {
    static void Read(const Json& j, T& v, FieldContext& c) {
        json_access::ExpectObject(j, c);
        FieldVisitor f(j, c);
        v.Fields(f);
        f.CheckUnknown({});
    }
    static void Write(const T& v, Json& out, FieldContext& c) {
        json_access::MakeObject(out);
        FieldVisitor f(FieldVisitor::Mode::Write, out, c);
        const_cast<T&>(v).Fields(f);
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
        CopyThroughSceneForm(from, to, c);
    }
};

// References: a string naming an object ("#id", "#id/Child/Path", or "template:File.json"),
// or null for none.
template <>
struct FieldCodec<Handle<GameObject>> {
    static void Read(const Json& j, Handle<GameObject>& v, FieldContext& c);
    static void Write(const Handle<GameObject>& v, Json& out, FieldContext& c);
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const Json& j, Handle<T>& v, FieldContext& c) {
        v.Reset(static_cast<T*>(json_access::ReadComponentRef(j, &FindComponentOf<T>, c)));
    }
    static void Write(const Handle<T>& v, Json& out, FieldContext& c) {
        json_access::WriteComponentRef(v.Get(), out, c);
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
    static void Write(const Event& v, Json& out, FieldContext& c);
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
