/*
 * Converts field values to JSON and back, and runs the calls that events store in that JSON.
 * Readers check a value's shape first and report through FieldContext::Fail, which throws
 * LoadError with the path gathered so far, so the code after a failed check is never reached.
 * FieldVisitor remembers which members were read, and CheckUnknown relies on that, so it belongs
 * after the last field. Object references pass through the context's resolve and name callbacks,
 * and component references build on them.
 */
#include "Reflection.h"

#include <cstdio>

#include "Json.h"
#include "Runtime.h"

namespace engine {

std::string FieldContext::Where() const {
    std::string w = file.empty() ? std::string("<scene>") : file;
    if (!objectPath.empty()) w += ": object \"" + objectPath + "\"";
    if (!component.empty()) w += ", component \"" + component + "\"";
    // Parts are joined with dots except before an index: "onHit", "[2]", "target" become
    // onHit[2].target.
    if (!fieldPath.empty()) {
        std::string f;
        for (auto& p : fieldPath) {
            if (!f.empty() && p.front() != '[') f += ".";
            f += p;
        }
        w += ", field \"" + f + "\"";
    }
    return w;
}

void FieldContext::Fail(const std::string& reason) const {
    throw LoadError(Where() + ": " + reason);
}

// Reads come from in_ when it is set, otherwise from node_, the document that WriteSlot fills.
const Json& FieldVisitor::input() const {
    return in_ ? *in_ : *node_;
}

// Null means the member is absent, and then nothing was pushed on the path: call EndRead only
// after a non-null result, or it pops the part of an enclosing field. The pointer refers into the
// input document, which must outlive its use.
const Json* FieldVisitor::BeginRead(const char* name) {
    const Json& in = input();
    auto it = in.find(name);
    if (it == in.end()) return nullptr;
    visited_.insert(name);
    ctx_->fieldPath.push_back(name);
    return &*it;
}

void FieldVisitor::EndRead() {
    ctx_->fieldPath.pop_back();
}

Json& FieldVisitor::WriteSlot(const char* name) {
    Json& slot = (*node_)[name];
    // Clears what an earlier write left under this name, so the codec starts from null.
    slot = nullptr;
    return slot;
}

// Throws at the first member that was neither read nor reserved. Reserved holds the keys the
// caller accepts without a field of that name.
void FieldVisitor::CheckUnknown(const std::set<std::string>& reserved) const {
    if (mode_ != Mode::Read || !input().is_object()) return;
    const Json& in = input();
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (visited_.count(it.key()) || reserved.count(it.key())) continue;
        // Pushed so that the message names the member; no pop is needed because Fail throws.
        ctx_->fieldPath.push_back(it.key());
        ctx_->Fail("unknown field");
    }
}

namespace json_access {

size_t ListSize(const Json& j, FieldContext& c) {
    if (!j.is_array()) c.Fail("expected a list");
    return j.size();
}

// The index is not checked here, so it must be below ListSize.
const Json& ListElement(const Json& j, size_t index) {
    return j[index];
}

void MakeList(Json& out) {
    out = Json::array();
}

// The reference holds only until the next Append to the same list, which may move the elements.
// Fill each element before adding another.
Json& Append(Json& list) {
    list.push_back(nullptr);
    return list.back();
}

void ExpectObject(const Json& j, FieldContext& c) {
    if (!j.is_object()) c.Fail("expected an object");
}

void MakeObject(Json& out) {
    out = Json::object();
}

namespace {
// Takes the limits as text so that the signed and unsigned readers can share it.
[[noreturn]] void FailRange(const Json& j, const std::string& min, const std::string& max, FieldContext& c) {
    c.Fail("the number " + j.dump() + " is out of range (" + min + ".." + max + ")");
}
}  // namespace

int64_t ReadSigned(const Json& j, int64_t min, int64_t max, FieldContext& c) {
    // Goes by how the number is stored, so 3.0 is refused although its value is whole.
    if (!j.is_number_integer()) c.Fail("expected a whole number");
    int64_t n = 0;
    // Two limits apply: JsonToInteger refuses what int64_t cannot hold, then min and max narrow it
    // to the field. With -128..127, 300 passes the first and fails the second.
    if (!JsonToInteger(j, n) || n < min || n > max) FailRange(j, std::to_string(min), std::to_string(max), c);
    return n;
}

uint64_t ReadUnsigned(const Json& j, uint64_t max, FieldContext& c) {
    if (!j.is_number_integer()) c.Fail("expected a whole number");
    uint64_t n = 0;
    // A negative number counts as whole above and is refused here, so -1 is reported as out of
    // range from 0.
    if (!JsonToInteger(j, n) || n > max) FailRange(j, "0", std::to_string(max), c);
    return n;
}

void WriteSigned(int64_t v, Json& out) {
    out = v;
}
void WriteUnsigned(uint64_t v, Json& out) {
    out = v;
}

float ReadFloat(const Json& j, FieldContext& c) {
    return ReadNumber(j, c);
}

double ReadDouble(const Json& j, FieldContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    // Whole numbers are accepted too, but beyond 2^53 they may be rounded.
    return j.get<double>();
}

void WriteDouble(double v, Json& out) {
    out = v;
}

// A name's position in the list is its value, so the names must follow the enumerators in order
// from 0. Without a list only whole numbers are accepted.
int ReadEnum(const Json& j, const std::vector<std::string>* names, FieldContext& c) {
    if (names && j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        for (size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == name) return static_cast<int>(i);
        c.Fail("unknown value \"" + name + "\"");
    }
    if (!j.is_number_integer()) c.Fail("expected an enumeration value");
    int n = 0;
    // A number past the names is the component's to judge; one past an int is not a value.
    if (!JsonToInteger(j, n)) c.Fail("the enumeration value " + j.dump() + " is out of range");
    return n;
}

void WriteEnum(int value, const std::vector<std::string>* names, Json& out) {
    // A value without a name is written as a number, which ReadEnum accepts again: with three
    // names, 2 becomes the third name and 5 stays 5.
    if (names && value >= 0 && static_cast<size_t>(value) < names->size())
        out = (*names)[static_cast<size_t>(value)];
    else
        out = value;
}

// The document names only the object; find picks the component on it. A null or empty reference
// gives null, while an object that lacks the component is an error.
Component* ReadComponentRef(const Json& j, ComponentFinder find, FieldContext& c) {
    Handle<GameObject> o;
    FieldCodec<Handle<GameObject>>::Read(j, o, c);
    if (!o) return nullptr;
    Component* comp = find(*o);
    if (!comp) c.Fail("object \"" + o->Path() + "\" has no component of the referenced type");
    return comp;
}

void WriteComponentRef(const Component* target, Json& out, FieldContext& c) {
    Handle<GameObject> o(target ? target->gameObject() : nullptr);
    FieldCodec<Handle<GameObject>>::Write(o, out, c);
}

// Finds the component anew on the object that Map returns for the source's owner. Unlike
// ReadComponentRef, a missing component gives null here instead of an error.
Component* CopyComponentRef(const Component* from, ComponentFinder find, CopyContext& c) {
    GameObject* owner = from ? c.Map(from->gameObject()) : nullptr;
    return owner ? find(*owner) : nullptr;
}

// Copies a field by writing it to a temporary document and reading it back. Both halves use the
// same context, so names given to references while writing are resolved by its counterpart, and a
// value the reader refuses throws here as well.
void CopyThroughDocument(const void* from, void* to, ErasedWrite write, ErasedRead read, CopyContext& c) {
    Json j;
    write(from, j, c.json);
    read(j, to, c.json);
}

}  // namespace json_access

float ReadNumber(const Json& j, FieldContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    float v = 0;
    // A number such as 1e300 is valid JSON but too large for a float, so it is reported rather
    // than stored.
    if (!JsonToFloat(j, v)) c.Fail("the number " + j.dump() + " is out of range");
    return v;
}

void FieldCodec<bool>::Read(const Json& j, bool& v, FieldContext& c) {
    if (!j.is_boolean()) c.Fail("expected true or false");
    v = j.get<bool>();
}

void FieldCodec<bool>::Write(const bool& v, Json& out, FieldContext&) {
    out = v;
}

void FieldCodec<std::string>::Read(const Json& j, std::string& v, FieldContext& c) {
    if (!j.is_string()) c.Fail("expected a string");
    v = j.get<std::string>();
}

void FieldCodec<std::string>::Write(const std::string& v, Json& out, FieldContext&) {
    out = v;
}

void FieldCodec<Vec2>::Write(const Vec2& v, Json& out, FieldContext&) {
    out = Json::array({v.x, v.y});
}

void FieldCodec<Vec3>::Write(const Vec3& v, Json& out, FieldContext&) {
    out = Json::array({v.x, v.y, v.z});
}

void FieldCodec<Color>::Write(const Color& v, Json& out, FieldContext&) {
    out = Json::array({v.r, v.g, v.b, v.a});
}

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, FieldContext& c) {
    if (!j.is_array() || j.size() != 2) c.Fail("expected [x, y]");
    v = {ReadNumber(j[0], c), ReadNumber(j[1], c)};
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, FieldContext& c) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) c.Fail("expected [x, y] or [x, y, z]");
    // A missing z becomes 0. The writer puts out all three numbers.
    v = {ReadNumber(j[0], c), ReadNumber(j[1], c), j.size() == 3 ? ReadNumber(j[2], c) : 0.0f};
}

namespace {
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Color>::Read(const Json& j, Color& v, FieldContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') c.Fail("expected \"#rrggbb\" or \"#rrggbbaa\"");
        float comp[4] = {1, 1, 1, 1};
        // Each step takes the two digits after position i, with i / 2 as the channel. "#ff8000"
        // gives 255, 128 and 0, stored as 1, about 0.502 and 0; alpha keeps its preset 1 unless a
        // fourth pair follows.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) c.Fail("bad hexadecimal colour \"" + s + "\"");
            comp[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {comp[0], comp[1], comp[2], comp[3]};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.Fail("expected [r, g, b] or [r, g, b, a]");
    // Channels in list form are taken as they are, without clamping to 0..1.
    v = {ReadNumber(j[0], c), ReadNumber(j[1], c), ReadNumber(j[2], c),
         j.size() == 4 ? ReadNumber(j[3], c) : 1.0f};
}

// Null and the empty string both clear the handle. Any other string must resolve, and without a
// resolve callback it fails like an unknown name.
void FieldCodec<Handle<GameObject>>::Read(const Json& j, Handle<GameObject>& v, FieldContext& c) {
    if (j.is_null()) {
        v.Reset();
        return;
    }
    if (!j.is_string()) c.Fail("expected a reference string or null");
    std::string ref = j.get<std::string>();
    if (ref.empty()) {
        v.Reset();
        return;
    }
    GameObject* o = c.resolve ? c.resolve(ref) : nullptr;
    if (!o) c.Fail("reference \"" + ref + "\" resolves to nothing");
    v.Reset(o);
}

void FieldCodec<Handle<GameObject>>::Write(const Handle<GameObject>& v, Json& out, FieldContext& c) {
    // Without a name callback the reference is the object's path with a leading slash.
    if (!v)
        out = nullptr;
    else
        out = c.name ? Json(c.name(v.Get())) : Json("/" + v->Path());
}

namespace {
// Null stands for a call without a stored argument, and the writer then leaves "arg" out.
Json ArgToJson(const EventArgs& a) {
    if (auto* b = std::get_if<bool>(&a.value)) return *b;
    if (auto* i = std::get_if<int>(&a.value)) return *i;
    if (auto* f = std::get_if<float>(&a.value)) return *f;
    if (auto* s = std::get_if<std::string>(&a.value)) return *s;
    return nullptr;
}
}  // namespace

// Checks each call completely while loading, because Invoke skips a call it cannot match without a
// word. The target must already have its component at this point, so components have to exist
// before the events that refer to them are read.
void FieldCodec<Event>::Read(const Json& j, Event& v, FieldContext& c) {
    if (!j.is_array()) c.Fail("expected a list of calls");
    // Collected aside, so v keeps its old calls if a later one fails. Listeners are not touched.
    std::vector<EventCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        c.fieldPath.push_back("[" + std::to_string(i) + "]");
        const Json& e = j[i];
        if (!e.is_object()) c.Fail("expected {\"target\", \"component\", \"method\"}");
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                c.Fail("unknown member \"" + it.key() + "\" of a call");
        EventCall call;
        if (!e.contains("target") || !e.contains("component") || !e.contains("method") ||
            !e["component"].is_string() || !e["method"].is_string())
            c.Fail("a call needs \"target\", \"component\" and \"method\"");
        FieldCodec<Handle<GameObject>>::Read(e["target"], call.target, c);
        if (!call.target) c.Fail("a call needs a target");
        call.component = e["component"].get<std::string>();
        call.method = e["method"].get<std::string>();
        const ComponentInfo* info = ComponentRegistry::Get().Find(call.component);
        if (!info) c.Fail("unknown component \"" + call.component + "\"");
        if (!info->methods.count(call.method))
            c.Fail("component \"" + call.component + "\" has no method \"" + call.method + "\"");
        if (!call.target->GetComponentByTypeName(call.component))
            c.Fail("object \"" + call.target->Path() + "\" has no component \"" + call.component + "\"");
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            // Whole numbers are tested before numbers in general, since is_number is true for
            // both: 3 is kept as an int and 3.0 as a float.
            if (a.is_boolean())
                call.arg.value = a.get<bool>();
            else if (a.is_number_integer()) {
                int n = 0;
                if (!JsonToInteger(a, n)) c.Fail("a call's argument " + a.dump() + " is out of range");
                call.arg.value = n;
            } else if (a.is_number())
                call.arg.value = ReadNumber(a, c);
            else if (a.is_string())
                call.arg.value = a.get<std::string>();
            else if (!a.is_null())
                c.Fail("a call's argument must be a boolean, number or string");
        }
        calls.push_back(std::move(call));
        c.fieldPath.pop_back();
    }
    v.calls = std::move(calls);
}

void FieldCodec<Event>::Write(const Event& v, Json& out, FieldContext& c) {
    Json a = Json::array();
    for (const auto& call : v.calls) {
        // Calls whose target is gone are left out, as Read would refuse a call without one.
        if (!call.target) continue;
        Json target;
        FieldCodec<Handle<GameObject>>::Write(call.target, target, c);
        Json e = {{"target", std::move(target)}, {"component", call.component}, {"method", call.method}};
        Json arg = ArgToJson(call.arg);
        if (!arg.is_null()) e["arg"] = arg;
        a.push_back(std::move(e));
    }
    out = std::move(a);
}

// Runs the stored calls in order, then the listeners. Component and method are looked up by name
// just before each call, so a target, component or method that an earlier call removed is skipped.
// Because of the copies, calls and listeners added meanwhile wait for the next Invoke.
void Event::Invoke(const EventArgs& args) const {
    // Copy first: a call may rebind or destroy the owner of this event.
    auto calls_ = calls;
    auto listeners = listeners_;
    for (const auto& call : calls_) {
        GameObject* target = call.target.Get();
        if (!target) continue;
        Component* comp = target->GetComponentByTypeName(call.component);
        const ComponentInfo* info = ComponentRegistry::Get().Find(call.component);
        if (!comp || !info) continue;
        auto it = info->methods.find(call.method);
        if (it == info->methods.end()) continue;
        // A call without its own argument receives the invoker's args unchanged.
        if (std::holds_alternative<std::monostate>(call.arg.value)) {
            it->second(*comp, args);
        } else {
            // The stored argument replaces the invoker's value, but the payload and its type still
            // come from the invoker.
            EventArgs a = call.arg;
            a.payload = args.payload;
            a.payloadType = args.payloadType;
            it->second(*comp, a);
        }
    }
    for (const auto& l : listeners) l(args);
}

}  // namespace engine
