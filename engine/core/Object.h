#pragma once
// Objects, their transforms and components: the scene graph every game piece lives in.
// An object owns its children and components; destruction is deferred to the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Object;
class Component;
class Scene;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return owner_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees);

    // World values, through the parent chain.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position (and rotation and scale as far as possible);
    // false keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int i) const;
    // Direct child by name; "a/b" walks down. Inactive children count.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;
    // Bumped on every change of this transform's local values or parent; lets systems detect moves.
    unsigned version() const { return version_; }

private:
    friend class Object;
    friend class Scene;
    Object& owner_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    Transform* parent_ = nullptr;
    unsigned version_ = 0;
};

class Component : public Lived {
public:
    Component() = default;
    ~Component() override = default;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle& h);
    void StopAllCoroutines();
    // Stops the routine held in `field`, then starts `r` and keeps its handle there.
    void RestartCoroutine(RoutineHandle& field, Routine r);

    template <typename T> T* GetComponent() const;

protected:
    // Life-cycle calls, as the frame loop makes them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}
    // The app went to the background (true) or came back (false); see Scene::SendApplicationPause.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window got (true) or lost (false) the input focus; see Scene::SendApplicationFocus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // The component now belongs to its object, before any life-cycle call; modules that keep a
    // per-scene list of their components join it here.
    virtual void OnAttached() {}
    bool attached() const { return object_ != nullptr; }
    // Whether the frame loop calls Update at all (saves walking thousands of idle components).
    virtual bool wantsUpdate() const { return true; }

private:
    friend class Object;
    friend class Scene;
    friend class Transform;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool dying_ = false;          // OnDestroy is due or running: nothing new may start on it
    long long createdFrame_ = 0;
};

class Object : public Lived {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Destroy was called (the object still exists until the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    template <typename T, typename... A> T* AddComponent(A&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false);
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
    template <typename T> T* GetComponentInParent();
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes a component at the end of the frame.
    void DestroyComponent(Component* c);

    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    void attachComponent(std::unique_ptr<Component> c);
    template <typename F> void forEachInSubtree(F&& f);

    Scene& scene_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;  // this object or an ancestor is queued for destruction
    bool destroyQueued_ = false;   // Destroy was called on this object itself
    bool dying_ = false;           // being destroyed now: OnDestroy calls are running
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Object>> children_;
};

// Shows or hides a referenced object; nothing when it is gone (a piece's optional parts are Refs).
inline void SetActive(const Ref<Object>& o, bool active) {
    if (Object* p = o.get()) p->SetActive(active);
}

// ---- templates ----

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <typename T, typename... A>
T* Object::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

template <typename T>
T* Object::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->isAlive()) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename F>
void Object::forEachInSubtree(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInSubtree(f);
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf()) continue;
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) {
    std::vector<T*> out;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!includeInactive && !o.activeSelf()) return;
        for (auto* t : o.GetComponents<T>()) out.push_back(t);
        for (auto& ch : o.children_) walk(*ch);
    };
    if (includeInactive || activeInHierarchy()) walk(*this);
    return out;
}

template <typename T>
T* Object::GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
