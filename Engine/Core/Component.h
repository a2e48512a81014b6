#pragma once
// The base of every behaviour attached to a scene object, and the registry that creates
// components by class name for scene files.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "Handle.h"
#include "Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;
class FieldVisitor;
class GameObject;
class Log;
class Prefs;
class Random;
class Runtime;
class Time;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Returns the name the class is registered under; ENGINE_COMPONENT supplies the override.
    virtual const char* TypeName() const = 0;
    // One declaration of the serialised fields serves loading, copying and dumping.
    virtual void Fields(FieldVisitor&) {}

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Asked many times a frame: defined inline with GameObject (GameObject.h).
    inline bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyPending_ || destroyed_; }

    // Which of FixedUpdate, Update and LateUpdate the class overrides (ENGINE_COMPONENT fills
    // it in): the runtime keeps a call list per callback and only lists those that have one.
    enum FrameCallback : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameCallbacks = 7 };
    virtual uint8_t FrameCallbacks() const { return kAllFrameCallbacks; }
    // The frame callbacks as plain functions of the class (ENGINE_COMPONENT makes them): the
    // runtime keeps them beside the component in its call lists and calls them straight, so a
    // pass reads no component's table of virtual functions, which the rest of a frame would
    // have pushed out of the cache by the next one.
    using FrameHook = void (*)(Component&);
    struct FrameHooks {
        FrameHook fixedUpdate;
        FrameHook update;
        FrameHook lateUpdate;
    };
    // These call through the table: for a class without ENGINE_COMPONENT of its own.
    virtual const FrameHooks& frameHooks() const;
    // Which contact callbacks the class overrides (ENGINE_COMPONENT again): contacts are
    // delivered only to the components that can hear them.
    enum ContactCallback : uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionStay = 16,
        kCollisionExit = 32,
        kAllContactCallbacks = 63
    };
    virtual uint8_t ContactCallbacks() const { return kAllContactCallbacks; }
    // ContactCallbacks() as it was when the component joined its object: read beside the
    // enabled flags, without a call through the class's table, by every contact delivered.
    uint8_t heardContacts() const { return heardContacts_; }

    // Lifecycle, called by the runtime.
    virtual void Awake() {}
    // The hooks have empty bodies, so a subclass overrides only what it needs and has no base
    // version to call.
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contacts, dispatched after each physics step.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Routines belong to this component and die with its object's activity.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& routine);
    void StopAllRoutines();

    Runtime& runtime() const;
    Time& time() const;
    Log& log() const;
    Prefs& prefs() const;
    Random& random() const;

    // Weak, so holding the token does not keep the component alive. A holder can tell that it is
    // gone by an expired token or by its alive flag.
    std::weak_ptr<LifeToken> LifeTokenRef() const { return life_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    // The owner's runtime, kept from when the component joins it (an object never changes
    // runtime): time(), prefs() and the rest are asked every frame by components that may
    // read nothing else of their object.
    Runtime* runtime_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    uint8_t heardContacts_ = kAllContactCallbacks;
    std::shared_ptr<LifeToken> life_ = MakeLifeToken();
};

// A member named through the class that does not override it keeps the base's member type.
template <class Fixed, class Update, class Late>
constexpr uint8_t FrameCallbacksOf() {
    using Base = void (Component::*)();
    return (std::is_same_v<Fixed, Base> ? 0 : Component::kFixedUpdate) |
           (std::is_same_v<Update, Base> ? 0 : Component::kUpdate) |
           (std::is_same_v<Late, Base> ? 0 : Component::kLateUpdate);
}

template <class TEnter, class TStay, class TExit, class CEnter, class CStay, class CExit>
constexpr uint8_t ContactCallbacksOf() {
    using Trigger = void (Component::*)(Collider2D&);
    using Collision = void (Component::*)(const Collision2D&);
    return (std::is_same_v<TEnter, Trigger> ? 0 : Component::kTriggerEnter) |
           (std::is_same_v<TStay, Trigger> ? 0 : Component::kTriggerStay) |
           (std::is_same_v<TExit, Trigger> ? 0 : Component::kTriggerExit) |
           (std::is_same_v<CEnter, Collision> ? 0 : Component::kCollisionEnter) |
           (std::is_same_v<CStay, Collision> ? 0 : Component::kCollisionStay) |
           (std::is_same_v<CExit, Collision> ? 0 : Component::kCollisionExit);
}

// --- events bound in scene data ----------------------------------------------------------

// The argument of a bound call: a static value from the scene file, or a payload passed by
// the caller (an input action's context, a pointer event).
struct EventArgs {
    // The monostate stands for no argument; the conversions below then give 0, false or an empty
    // string.
    std::variant<std::monostate, bool, int, float, std::string> value;
    const void* payload = nullptr;
    const std::type_info* payloadType = nullptr;

    // Stores the address of p, not a copy, so the result must not be used after p is gone. The
    // type is recorded beside it because a void pointer alone cannot be checked.
    template <class P>
    static EventArgs With(const P& p) {
        EventArgs a;
        a.payload = &p;
        a.payloadType = &typeid(P);
        return a;
    }
};

using BoundMethod = std::function<void(Component&, const EventArgs&)>;

// Collects the bound methods of T. The overload is chosen by the method's parameter type, so a
// class lists a name and a member pointer and the matching conversion follows from that.
template <class T>
class MethodTable {
public:
    explicit MethodTable(std::map<std::string, BoundMethod>& out) : out_(out) {}
    void operator()(const std::string& name, void (T::*m)()) {
        // The cast to T is unchecked. The caller must pass a component of the class whose table
        // holds this method.
        out_[name] = [m](Component& c, const EventArgs&) { (static_cast<T&>(c).*m)(); };
    }
    void operator()(const std::string& name, void (T::*m)(int)) {
        out_[name] = [m](Component& c, const EventArgs& a) { (static_cast<T&>(c).*m)(ArgInt(a)); };
    }
    void operator()(const std::string& name, void (T::*m)(float)) {
        out_[name] = [m](Component& c, const EventArgs& a) { (static_cast<T&>(c).*m)(ArgFloat(a)); };
    }
    void operator()(const std::string& name, void (T::*m)(bool)) {
        out_[name] = [m](Component& c, const EventArgs& a) { (static_cast<T&>(c).*m)(ArgBool(a)); };
    }
    void operator()(const std::string& name, void (T::*m)(const std::string&)) {
        out_[name] = [m](Component& c, const EventArgs& a) { (static_cast<T&>(c).*m)(ArgString(a)); };
    }
    // Takes payload methods such as those with a context parameter. Strings are excluded because
    // they come from the static value, not from a payload.
    template <class P>
    requires(!std::is_same_v<P, std::string>) void operator()(const std::string& name,
                                                              void (T::*m)(const P&)) {
        // A missing payload or one of another type means the method is not called, and nothing is
        // reported. The types must match exactly: a payload recorded as a derived class does not
        // match its base.
        out_[name] = [m](Component& c, const EventArgs& a) {
            if (a.payload && a.payloadType && *a.payloadType == typeid(P))
                (static_cast<T&>(c).*m)(*static_cast<const P*>(a.payload));
        };
    }

    // Converts between number types, since scene data may hold 2 where a float is wanted.
    // Fractions are cut toward zero, so 2.9 becomes 2, and true becomes 1.
    static int ArgInt(const EventArgs& a) {
        if (auto* i = std::get_if<int>(&a.value)) return *i;
        if (auto* f = std::get_if<float>(&a.value)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&a.value)) return *b ? 1 : 0;
        return 0;
    }
    // Accepts int as well as float; a bool or a string gives 0.
    static float ArgFloat(const EventArgs& a) {
        if (auto* f = std::get_if<float>(&a.value)) return *f;
        if (auto* i = std::get_if<int>(&a.value)) return static_cast<float>(*i);
        return 0;
    }
    // Any nonzero int is true. A float is not converted and gives false.
    static bool ArgBool(const EventArgs& a) {
        if (auto* b = std::get_if<bool>(&a.value)) return *b;
        if (auto* i = std::get_if<int>(&a.value)) return *i != 0;
        return false;
    }
    static std::string ArgString(const EventArgs& a) {
        if (auto* s = std::get_if<std::string>(&a.value)) return *s;
        return {};
    }

private:
    // A reference into the ComponentInfo being built, so the table must not outlive it.
    std::map<std::string, BoundMethod>& out_;
};

// Everything needed to build a component from its class name and to call its methods by name.
struct ComponentInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, BoundMethod> methods;
};

// Component classes by name; filled before main by ENGINE_REGISTER_COMPONENT and read-only after.
class ComponentRegistry {
public:
    static ComponentRegistry& Get();
    // A second class with the same name replaces the first. The move is only a cast here, so the
    // name is still intact when it is used as the key.
    void Add(ComponentInfo info) { infos_[info.name] = std::move(info); }
    // The pointer stays valid while entries are added, as map nodes do not move. Null means an
    // unknown class.
    const ComponentInfo* Find(const std::string& name) const {
        auto it = infos_.find(name);
        return it == infos_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, ComponentInfo> infos_;
};

// Its constructor does the registering, so defining one static object per class is enough.
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentInfo info;
        info.name = name;
        info.create = [] { return std::make_unique<T>(); };
        // DeclareMethods is optional. A class without it registers with an empty method table
        // instead of failing to compile.
        if constexpr (requires(MethodTable<T> & t) { T::DeclareMethods(t); }) {
            MethodTable<T> table(info.methods);
            T::DeclareMethods(table);
        }
        ComponentRegistry::Get().Add(std::move(info));
    }
};

}  // namespace engine

// Inside a component class: names the class for scene files.
#define ENGINE_COMPONENT(Type)                                                                   \
public:                                                                                          \
    static constexpr const char* kTypeName = #Type;                                              \
    const char* TypeName() const override {                                                      \
        return kTypeName;                                                                        \
    }                                                                                            \
    uint8_t FrameCallbacks() const override {                                                    \
        return ::engine::FrameCallbacksOf<decltype(&Type::FixedUpdate), decltype(&Type::Update), \
                                          decltype(&Type::LateUpdate)>();                        \
    }                                                                                            \
    /* A subclass that does not name itself keeps the calls through the table. */                \
    const ::engine::Component::FrameHooks& frameHooks() const override {                         \
        static constexpr ::engine::Component::FrameHooks kHooks{                                 \
            [](::engine::Component& c) { static_cast<Type&>(c).Type::FixedUpdate(); },           \
            [](::engine::Component& c) { static_cast<Type&>(c).Type::Update(); },                \
            [](::engine::Component& c) { static_cast<Type&>(c).Type::LateUpdate(); }};           \
        return typeid(*this) == typeid(Type) ? kHooks : ::engine::Component::frameHooks();       \
    }                                                                                            \
    uint8_t ContactCallbacks() const override {                                                  \
        return ::engine::ContactCallbacksOf<                                                     \
            decltype(&Type::OnTriggerEnter2D), decltype(&Type::OnTriggerStay2D),                 \
            decltype(&Type::OnTriggerExit2D), decltype(&Type::OnCollisionEnter2D),               \
            decltype(&Type::OnCollisionStay2D), decltype(&Type::OnCollisionExit2D)>();           \
    }                                                                                            \
                                                                                                 \
private:

// In the component's source file: makes the class creatable from scene files.
#define ENGINE_REGISTER_COMPONENT(Type)                                 \
    static const ::engine::ComponentRegistrar<Type> kRegistrar_##Type { \
#Type                                                           \
    }
