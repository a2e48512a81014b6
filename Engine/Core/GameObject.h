#pragma once
// Scene objects: a name, one tag, a layer, an active flag, a parent with ordered children,
// a transform and typed components. Objects are owned by their scene (roots) or their
// parent; everything else refers to them through Handle<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Handle.h"
#include "Math.h"

namespace engine {

class Component;
class GameObject;
class Runtime;
struct Scene;

// The tag of an object given none.
inline constexpr std::string_view kUntagged = "Untagged";

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
};

// Told when a transform's place in the world goes stale: a write to it or to an ancestor (a
// reparenting included). The physics module watches the objects of its bodies and colliders so
// that it syncs only what moved. A watch is told once, then not again until the transform's world
// state has been worked out afresh (any world read does it): a watcher that clears its "moved"
// mark reads the pose, so that the next write tells it again.
class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    virtual void TransformMoved() = 0;

protected:
    virtual ~TransformWatch() = default;

private:
    friend class Transform;
    TransformWatch* next_ = nullptr;  // the transform's list of watches
    bool watching_ = false;
};

// Position, rotation (Euler degrees) and scale of an object relative to its parent.
// Only the z rotation takes part in the 2D world; x and y angles are kept as data.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // The local setters are inline: animators and tweens write them every frame.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        Touch();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }

    Vec3 position() const { return World().position; }
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3(p, position().z)); }
    // World z rotation in degrees.
    float rotationZ() const { return World().rotationZ; }
    void SetRotationZ(float degrees);
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const { return World().lossyScale; }
    Vec2 right() const;
    Vec2 up() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Affine2 LocalMatrix() const {
        if (localStale_) UpdateLocal();
        return local_;
    }
    Affine2 WorldMatrix() const { return World().matrix; }
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    // The watch is told of every later move until it is removed (before it or the object dies).
    void AddWatch(TransformWatch& w);
    void RemoveWatch(TransformWatch& w);

private:
    friend class GameObject;
    friend class Runtime;
    // What the reads return, worked out once per change. Each field is folded from this
    // transform up through its ancestors (child first), as a read without the cache would.
    struct WorldState {
        Affine2 matrix;
        Vec3 position;
        float rotationZ = 0;
        Vec3 lossyScale;
    };
    const WorldState& World() const {
        if (worldStale_) UpdateWorld();
        return world_;
    }
    void UpdateLocal() const;
    void UpdateWorld() const;
    // A local value or the line of ancestors changed: this transform and everything below it
    // must work out their world state again. Objects start stale.
    void Touch() {
        localStale_ = true;
        MarkStale();
    }
    void MarkStale() {
        if (!worldStale_) MarkStaleBelow();  // else so is everything below, and its watches were told
    }
    // MarkStale's work for a fresh transform: marks it, tells its watches, marks the children.
    void MarkStaleBelow();

    // A read of a fresh transform touches only the owner, the marks and the world state: they
    // come first, to share a cache line.
    GameObject& owner_;
    // Invariant: a stale transform has only stale descendants (a world state is worked out only
    // after its parent's), so marking stops at a child that is stale already.
    mutable bool localStale_ = true;
    mutable bool worldStale_ = true;
    mutable WorldState world_;
    TransformWatch* watches_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Affine2 local_;
    // The angle (radians) local_ was last turned by, with its cosine and sine (those of 0 to start).
    mutable float turnRadians_ = 0;
    mutable float turnCos_ = 1;
    mutable float turnSin_ = 0;
};

class GameObject {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Re-parents (nullptr: to the top level of its scene), keeping the world position when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Direct child by name, inactive children included.
    GameObject* FindChild(const std::string& name) const;
    // Descendant by a "A/B/C" path of child names.
    GameObject* FindByPath(const std::string& path) const;
    GameObject* Root();
    bool IsDescendantOf(const GameObject* other) const;
    // "Root/Child/Grandchild", for error messages.
    std::string Path() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants (active ones unless includeInactive).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The contact callbacks (Component::kTriggerEnter...) that a component of this object
    // overrides or did: a removed component's stay in, so it only tells where none can be.
    uint8_t contactCallbacks() const { return contactCallbacks_; }

    Runtime& runtime() const { return runtime_; }
    Scene* scene() const;
    bool IsDestroyed() const { return destroyed_ || destroyPending_; }
    std::weak_ptr<LifeToken> LifeTokenRef() const { return life_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneBuilder;
    friend class Component;
    template <class T>
    void CollectComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    // Every component joins its object through here.
    void KeepComponent(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive, bool sceneLive);
    void CollectActivationChanges(bool parentActive, bool sceneLive, std::vector<GameObject*>& on,
                                  std::vector<GameObject*>& off);

    // What a frame reads of an object (its flags, its transform) comes first, so that it
    // shares cache lines; the name and tag, read by lookups, come after.
    Runtime& runtime_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    uint8_t contactCallbacks_ = 0;
    int layer_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // the scene owning the root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_{kUntagged};
    std::shared_ptr<LifeToken> life_ = MakeLifeToken();
};

struct Scene {
    std::string name;
    std::string file;
    // Only objects of a live scene are active in hierarchy; staged scenes and the
    // template store are not.
    bool live = false;
    bool persistent = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine

#include "Component.h"

namespace engine {

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyPending_ && !destroyed_;
}

namespace detail {
// The component as a T, or nullptr. A component of exactly the class asked for (the usual
// hit) is told by the address of its type's record alone; dynamic_cast, much dearer, decides
// everything else (base classes, and a class whose record exists twice).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c);
    return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_ || !scene_ || !scene_->live)
        if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectComponentsInChildren<T>(includeInactive, out);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    // One list filled on the way down, rather than one per object joined on the way up.
    std::vector<T*> out;
    CollectComponentsInChildren<T>(includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

}  // namespace engine
