/*
 * Carries out changes to the object tree and passes their effects on to the Scene. Positions,
 * rotations and scales are stored relative to the parent; world values are worked out anew by
 * walking up the parent chain, and the world setters convert back and end in the local setters. A
 * changed local value or parent raises both the transform's version_ and the scene's
 * graphVersion_. Whether an object is active is likewise derived from its ancestors' flags.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Affine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// A zero scale has no inverse; returning 0 keeps infinity and NaN out of the local values.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
// z composes apart from the plane: scale, then offset, at every level (root undone first).
float worldToLocalZ(const Transform& t, float z) {
    // Recursion takes z into the parent's space before this level is undone. With a parent at z 10
    // scaled by 2 and a child at z 1 scaled by 1, world 14 becomes (14 - 10) / 2 = 2, then 2 - 1 =
    // 1.
    if (t.parent()) z = worldToLocalZ(*t.parent(), z);
    return safeDiv(z - t.localPosition().z, t.localScale().z);
}
}  // namespace

// ---- the composition (engine/core/Affine.h) ----

Affine LocalToParent(const Transform& t) {
    return Affine::TRS(t.localPosition().xy(), t.localRotation(), t.localScale().xy());
}

Affine LocalToAncestor(const Transform& t, const Transform* ancestor) {
    Affine m;
    // Each parent goes on the left, so a point passes through t first and the outermost level
    // last. The ancestor's own transform is left out; with null, or one not in the chain, the walk
    // includes the root.
    for (const Transform* p = &t; p && p != ancestor; p = p->parent()) m = LocalToParent(*p) * m;
    return m;
}

Affine WorldToLocal(const Transform& t) {
    Affine m;
    for (const Transform* p = &t; p; p = p->parent())
        m = m * Affine::InverseTRS(p->localPosition().xy(), p->localRotation(), p->localScale().xy());
    return m;
}

// ---- Transform ----

void Transform::setLocalPosition(Vec3 p) {
    // An equal value leaves both versions alone, so setting the same position every frame does not
    // look like a move.
    if (localPosition_ == p) return;
    localPosition_ = p;
    ++version_;
    ++owner_.scene_.graphVersion_;
}
void Transform::setLocalScale(Vec3 s) {
    if (localScale_ == s) return;
    localScale_ = s;
    ++version_;
    ++owner_.scene_.graphVersion_;
}
void Transform::setLocalRotation(float degrees) {
    if (localRotation_ == degrees) return;
    localRotation_ = degrees;
    ++version_;
    ++owner_.scene_.graphVersion_;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    float z = p.z;
    for (const Transform* t = this; t; t = t->parent_) z = z * t->localScale_.z + t->localPosition_.z;
    const Vec2 xy = LocalToAncestor(*this).apply(p.xy());
    return {xy.x, xy.y, z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec2 xy = WorldToLocal(*this).apply(world.xy());
    return {xy.x, xy.y, worldToLocalZ(*this, world.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
// Angles simply add up and are not wrapped: 20 under a parent at 350 reads 370.
float Transform::rotation() const { return localRotation_ + (parent_ ? parent_->rotation() : 0.0f); }
void Transform::setRotation(float degrees) { setLocalRotation(degrees - (parent_ ? parent_->rotation() : 0.0f)); }
// An axis by axis product that ignores rotation, so the skew a turned child gets under an unevenly
// scaled parent is not represented.
Vec3 Transform::lossyScale() const {
    Vec3 p = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so it also catches an object being parented to itself;
    // a loop in the chain would make the walks up to the root endless.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) {
            Log::Error("SetParent: '{}' cannot become a child of its own descendant", owner_.name());
            return;
        }
    Scene& scene = owner_.scene();
    const bool wasActive = owner_.activeInHierarchy();
    // World values must be read before parent_ changes, since they are derived through it.
    const Vec3 wp = position();
    const float wr = rotation();
    const Vec3 ws = lossyScale();

    auto& from = scene.siblingsOf(owner_);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == &owner_; });
    // Ownership is taken out of the list before the erase; erasing a slot that still held the
    // pointer would destroy the object.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->owner_.children_ : scene.roots_).push_back(std::move(self));
    ++version_;
    ++scene.graphVersion_;
    // Taken out from under a dying parent, the subtree lives on unless it was doomed itself.
    const bool doomed = owner_.destroyQueued_ || (newParent && newParent->owner_.destroyPending_);
    owner_.forEachInSubtree([&](Object& o) { o.destroyPending_ = doomed || o.destroyQueued_; });

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scaled by 4 becomes 0.5; on an axis the parent scales
        // to 0, the local scale becomes 0 as well.
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    owner_.forEachInSubtree([](Object& o) {
        // Indexed, with the size read again each time, because a callback may add components and
        // make iterators invalid.
        for (size_t i = 0; i < o.components_.size(); ++i)
            if (o.components_[i]->isAlive()) o.components_[i]->OnTransformParentChanged();
    });
    // Moved during a deactivation walk, the subtree may still have enabled components even though
    // its flags already read inactive: deactivate it again (the calls are idempotent).
    const bool nowActive = owner_.activeInHierarchy();
    if (nowActive && !wasActive) scene.activate(owner_);
    else if (!nowActive && (wasActive || scene.deactivating_ > 0)) scene.deactivate(owner_);
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }
Transform& Transform::GetChild(int i) const { return owner_.children_.at(static_cast<size_t>(i))->transform(); }

// An empty path gives this transform, and "a/" gives the same as "a". Each step takes the first
// child of that name without backtracking: if only the second of two children named a has a child
// b, "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : cur->owner_.children_)
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    auto& sib = owner_.scene().siblingsOf(owner_);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetAsLastSibling() {
    auto& sib = owner_.scene().siblingsOf(owner_);
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == &owner_; });
    // Moves the later siblings forward by one and keeps their order: for B in A B C D the result
    // is A C D B.
    std::rotate(it, it + 1, sib.end());
}

void Transform::SetAsFirstSibling() {
    auto& sib = owner_.scene().siblingsOf(owner_);
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == &owner_; });
    std::rotate(sib.begin(), it, it + 1);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Scene& scene = object_->scene();
    ++scene.graphVersion_;
    if (!object_->activeInHierarchy() || scene.building_ > 0) return;
    if (e) {
        scene.activateComponent(*this);
    } else if (enabledCalled_) {
        Scene::Lock lock(scene);
        // The flag ties OnDisable to an earlier OnEnable; it is cleared before the call, so the
        // pair already counts as closed while OnDisable runs.
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine r) {
    if (dying_ || object_->dying_) {
        Log::Warning("Routine not started: object '{}' is being destroyed", object_->name());
        return {};
    }
    if (!object_->activeInHierarchy()) {
        Log::Warning("Routine not started: object '{}' is inactive", object_->name());
        return {};
    }
    Scene::Lock lock(object_->scene());  // the body runs now, up to its first wait
    return object_->scene().routines().Start(this, std::move(r));
}

void Component::StopCoroutine(RoutineHandle& h) {
    object_->scene().routines().Stop(h);
    h.reset();
}

void Component::StopAllCoroutines() { object_->scene().routines().StopAllOf(this); }

void Component::RestartCoroutine(RoutineHandle& field, Routine r) {
    // The stop comes first because StartCoroutine runs the new body at once, up to its first wait.
    // If the start is refused, field ends up empty.
    StopCoroutine(field);
    field = StartCoroutine(std::move(r));
}

// ---- Object ----

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Children first, then components, so nothing outlives what it hangs from.
    children_.clear();
    components_.clear();
}

bool Object::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent_)
        if (!t->owner_.activeSelf_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    ++scene_.graphVersion_;
    const bool parentActive = !transform_.parent_ || transform_.parent_->owner_.activeInHierarchy();
    activeSelf_ = active;
    if (!parentActive) return;  // the effective state does not change
    if (active) scene_.activate(*this);
    else scene_.deactivate(*this);
}

void Object::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->createdFrame_ = scene_.frame_;
    components_.push_back(std::move(c));
    // Called once object_ is set and the component is in the list, so OnAttached can use
    // gameObject(); registration with the scene comes last.
    raw->OnAttached();
    scene_.registerComponent(raw);
}

void Object::DestroyComponent(Component* c) { scene_.Destroy(c); }

}  // namespace engine
