/*
 * Gives scene objects their tree, their poses and their components. A transform stores local
 * values and caches a local matrix and a world pose; a move marks the world pose stale down the
 * tree, and a refresh folds it again from the ancestors. Objects own their children and
 * components, so reparenting hands ownership to the new parent or to a scene's root list. Changes
 * of tag, activity and enabled state are passed on to the Runtime.
 */
#include "GameObject.h"

#include <bit>
#include <cstdint>

#include "Runtime.h"

namespace engine {

// The linear part is inverted first, then the translation is sent back through it: scale 2 with
// translation (6, 4) gives scale 0.5 with (-3, -2). A zero scale on either axis has no inverse, so
// a default Affine2 comes back.
Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// --- Transform ---------------------------------------------------------------------------

void Transform::MarkStaleBelow() {
    worldStale_ = true;
    for (TransformWatch* w = watches_; w;) {
        // Read before the call, so a watch may take itself off the list inside TransformMoved:
        // RemoveWatch clears its next_.
        TransformWatch* next = w->next_;
        w->TransformMoved();
        w = next;
    }
    for (auto& child : owner_.children_) child->transform_.MarkStale();
}

void Transform::UpdateLocal() const {
    const float r = localEuler_.z * kDeg2Rad;
    // Most writes move or scale without turning: the same angle (to the bit) gives the same
    // cosine and sine, so they are worked out again only when it changed.
    if (std::bit_cast<uint32_t>(r) != std::bit_cast<uint32_t>(turnRadians_)) {
        float cs = std::cos(r), sn = std::sin(r);
        turnRadians_ = r;
        turnCos_ = cs;
        turnSin_ = sn;
    }
    const float cs = turnCos_, sn = turnSin_;
    local_ = {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
              cs * localScale_.y, localPosition_.x,   localPosition_.y};
    localStale_ = false;
}

void Transform::UpdateWorld() const {
    const GameObject* parent = owner_.parent();
    // The parent's first, which keeps "a fresh transform has fresh ancestors" true.
    if (parent && parent->transform_.worldStale_) parent->transform_.UpdateWorld();
    // Folded child first, up to the root: the very products and sums the uncached reads made
    // (replays depend on every bit of them), so not the parent's world times the local matrix.
    Affine2 m = LocalMatrix();
    float z = localPosition_.z;
    float rz = localEuler_.z;
    Vec3 s = localScale_;
    for (const GameObject* p = parent; p; p = p->parent()) {
        const Transform& pt = p->transform_;
        // The parent applies after what is folded so far: a child at x 3 under a parent at x 10
        // with scale 2 lands at 16.
        m = pt.LocalMatrix() * m;
        // Depth and turn are plain sums that ignore scale: z 1 under z 5 is 6 even when the parent
        // is scaled by 2.
        z += pt.localPosition_.z;
        rz += pt.localEuler_.z;
        const Vec3 ps = pt.localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    const Vec2 xy = m.Apply({0, 0});
    world_.matrix = m;
    world_.position = {xy.x, xy.y, z};
    world_.rotationZ = rz;
    world_.lossyScale = s;
    worldStale_ = false;
}

void Transform::AddWatch(TransformWatch& w) {
    ENGINE_ASSERT(!w.watching_, "a transform watch watches one transform at a time");
    w.next_ = watches_;
    w.watching_ = true;
    watches_ = &w;
}

void Transform::RemoveWatch(TransformWatch& w) {
    // Walks the links rather than the nodes, so the head and a middle entry are unlinked by the
    // same assignment.
    for (TransformWatch** p = &watches_; *p; p = &(*p)->next_)
        if (*p == &w) {
            *p = w.next_;
            w.next_ = nullptr;
            w.watching_ = false;
            return;
        }
}

void Transform::SetPosition(Vec3 p) {
    GameObject* parent = owner_.parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    // Undoes the parent's whole world matrix: under a parent at x 10 with scale 2, a target x of
    // 16 becomes local 3. Depth was only summed, so a subtraction undoes it.
    Vec2 local = parent->transform().WorldMatrix().Inverse().Apply(p.xy());
    float pz = parent->transform().position().z;
    SetLocalPosition({local.x, local.y, p.z - pz});
}

void Transform::SetRotationZ(float degrees) {
    float parentZ = owner_.parent() ? owner_.parent()->transform().rotationZ() : 0.0f;
    SetLocalEulerAngles({localEuler_.x, localEuler_.y, degrees - parentZ});
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    e.z = rotationZ();
    return e;
}

// Taken from the summed angle, not the matrix, so scale has no effect. At 90 degrees right is
// about (0, 1) and up (-1, 0).
Vec2 Transform::right() const {
    float r = rotationZ() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = rotationZ() * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

// --- GameObject --------------------------------------------------------------------------

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(runtime), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    runtime_.IndexTag(*this, tag_, kUntagged);
    ++runtime_.releases_;  // also for objects freed without a teardown (scenes never shown)
    life_->alive = false;
    children_.clear();
    // Every token is cleared before the first component is freed, so a component's destructor
    // cannot find a sibling alive through its token.
    for (auto& c : components_) c->life_->alive = false;
    components_.clear();
}

void GameObject::SetTag(std::string t) {
    if (t == tag_) return;
    runtime_.IndexTag(*this, tag_, t);
    tag_ = std::move(t);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    runtime_.OnActivationChanged(*this, was);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    if (newParent && (newParent == this || newParent->IsDescendantOf(this))) {
        runtime_.log().Error("SetParent: \"" + Path() + "\" cannot become a child of its own descendant");
        return;
    }
    Vec3 worldPos = transform_.position();
    float worldRot = transform_.rotationZ();
    bool was = activeInHierarchy_;
    // An object leaving its parent stays in the scene of its current root, read before the detach;
    // the active scene serves when that root has none.
    Scene* targetScene = newParent ? nullptr : Root()->scene_;
    if (!newParent && !targetScene) targetScene = runtime_.ActiveScene();
    std::unique_ptr<GameObject> self = runtime_.DetachObject(*this);
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = targetScene;
        if (targetScene) targetScene->roots.push_back(std::move(self));
    }
    // Both setters work against parent_, so they wait until it is the new one. Local scale is left
    // alone, so the world size can change under a scaled parent.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotationZ(worldRot);
    }
    transform_.Touch();
    runtime_.OnActivationChanged(*this, was);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

// Walks down one name at a time and skips empty parts, so "a//b" and "/a/b" both reach b, and an
// empty path gives this object. A missing name ends the walk with null.
GameObject* GameObject::FindByPath(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::IsDescendantOf(const GameObject* other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

// The caller sets owner_; this does not. contactCallbacks_ gathers what the components hear: one
// with trigger enter (1) and one with collision enter (8) make 9.
void GameObject::KeepComponent(std::unique_ptr<Component> c) {
    c->runtime_ = &runtime_;
    c->heardContacts_ = c->ContactCallbacks();
    contactCallbacks_ |= c->heardContacts_;
    components_.push_back(std::move(c));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    KeepComponent(std::move(c));
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component, deactivated the object or asked for destruction,
        // so all three are read again after it.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyPending_)
            runtime_.OnComponentEnabledChanged(*raw);
    }
    return raw;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_)
        if (!c->destroyPending_ && typeName == c->TypeName()) return c.get();
    return nullptr;
}

// --- Component ---------------------------------------------------------------------------

Component::~Component() {
    life_->alive = false;
}

const Component::FrameHooks& Component::frameHooks() const {
    // These calls are virtual, so overrides in a subclass that does not name itself still run;
    // ENGINE_COMPONENT falls back to them when the real type is not the named one.
    static constexpr FrameHooks kThroughTable{[](Component& c) { c.FixedUpdate(); },
                                              [](Component& c) { c.Update(); },
                                              [](Component& c) { c.LateUpdate(); }};
    return kThroughTable;
}

Transform& Component::transform() const {
    ENGINE_ASSERT(owner_, "component used before it was attached to an object");
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag changes; AddComponent reads it when the component joins an
    // active object.
    if (owner_) owner_->runtime().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return runtime().routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle& routine) {
    routine.Stop();
}
void Component::StopAllRoutines() {
    runtime().routines().StopAll(*this);
}

Runtime& Component::runtime() const {
    ENGINE_ASSERT(runtime_, "component used before it was attached to an object");
    return *runtime_;
}
// This and the three accessors below use runtime_ directly. KeepComponent fills it in, so a
// component's constructor is too early to call them.
Time& Component::time() const {
    return runtime_->time();
}
Log& Component::log() const {
    return runtime_->log();
}
Prefs& Component::prefs() const {
    return runtime_->prefs();
}
Random& Component::random() const {
    return runtime_->random();
}

ComponentRegistry& ComponentRegistry::Get() {
    // Built on the first call, so registrars running before main find it ready whatever order
    // their files start in.
    static ComponentRegistry registry;
    return registry;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : infos_) out.push_back(k);
    return out;
}

}  // namespace engine
