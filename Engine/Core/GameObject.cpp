#include "GameObject.h"

#include "Runtime.h"

namespace engine {

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// --- Transform ---------------------------------------------------------------------------

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Affine2 Transform::LocalMatrix() const {
    float r = localEuler_.z * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
            cs * localScale_.y, localPosition_.x,   localPosition_.y};
}

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Vec2 xy = WorldMatrix().Apply({0, 0});
    float z = localPosition_.z;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) z += p->transform().localPosition_.z;
    return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vec3 p) {
    GameObject* parent = owner_.parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    Vec2 local = parent->transform().WorldMatrix().Inverse().Apply(p.xy());
    float pz = parent->transform().position().z;
    SetLocalPosition({local.x, local.y, p.z - pz});
}

float Transform::rotationZ() const {
    float z = localEuler_.z;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) z += p->transform().localEuler_.z;
    return z;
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

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) {
        Vec3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vec2 Transform::right() const {
    float r = rotationZ() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = rotationZ() * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

uint64_t Transform::version() const {
    uint64_t v = version_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) v += p->transform().version_;
    return v;
}

// --- GameObject --------------------------------------------------------------------------

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    life_->alive = false;
    children_.clear();
    for (auto& c : components_) c->life_->alive = false;
    components_.clear();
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

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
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

Transform& Component::transform() const {
    ENGINE_ASSERT(owner_, "component used before it was attached to an object");
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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
    ENGINE_ASSERT(owner_, "component used before it was attached to an object");
    return owner_->runtime();
}
Time& Component::time() const {
    return owner_->runtime().time();
}
Log& Component::log() const {
    return owner_->runtime().log();
}
Prefs& Component::prefs() const {
    return owner_->runtime().prefs();
}
Random& Component::random() const {
    return owner_->runtime().random();
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : infos_) out.push_back(k);
    return out;
}

}  // namespace engine
