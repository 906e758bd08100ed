#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
Scene* g_current = nullptr;
}

Scene::Scene() { g_current = this; }

Scene::~Scene() {
    Clear();  // components reach the owned systems while they go
    systems_.clear();
    ownedSystems_.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* s) { g_current = s; }

Object* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object* raw = obj.get();
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->gameObject().children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return raw;
}

std::vector<std::unique_ptr<Object>>& Scene::siblingsOf(Object& o) {
    return o.transform_.parent_ ? o.transform_.parent_->gameObject().children_ : roots_;
}

void Scene::registerComponent(Component* c) {
    updateList_.emplace_back(c);
    pendingStart_.emplace_back(c);
    if (building_ > 0) pendingLifecycle_.emplace_back(c);
    else activateComponent(*c);
}

void Scene::EndBuild() {
    if (building_ <= 0 || --building_ > 0) return;
    auto list = std::move(pendingLifecycle_);
    pendingLifecycle_.clear();
    for (auto& r : list)
        if (auto* c = r.get()) activateComponent(*c);
}

void Scene::activateComponent(Component& c) {
    if (building_ > 0 || !c.object_->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.isAlive() && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Scene::deactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    routines_.StopAllOf(&c);
}

void Scene::activate(Object& o) {
    if (building_ > 0) return;
    Ref<Object> self(&o);
    for (size_t i = 0; i < o.components_.size() && self; ++i) activateComponent(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size() && self; ++i) {
        Object& ch = *o.children_[i];
        if (ch.activeSelf_) activate(ch);
    }
}

void Scene::deactivate(Object& o) {
    Ref<Object> self(&o);
    for (size_t i = 0; i < o.components_.size() && self; ++i) deactivateComponent(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size() && self; ++i) {
        Object& ch = *o.children_[i];
        if (ch.activeSelf_) deactivate(ch);
    }
}

void Scene::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->isAlive()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({time_ + delaySeconds, Ref<Object>(obj)});
        return;
    }
    if (obj->destroyQueued_) return;
    obj->destroyQueued_ = true;
    obj->forEachInSubtree([](Object& o) { o.destroyPending_ = true; });
    destroyQueue_.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || !c->isAlive()) return;
    destroyComponentQueue_.emplace_back(c);
}

void Scene::destroyNow(Object& o) {
    Ref<Object> self(&o);
    if (o.activeInHierarchy()) deactivate(o);
    if (!self) return;
    // Every component of the subtree hears OnDestroy before any memory goes.
    std::vector<Component*> all;
    o.forEachInSubtree([&](Object& x) {
        x.destroyPending_ = true;
        for (auto& c : x.components_) all.push_back(c.get());
    });
    for (Component* c : all) {
        routines_.StopAllOf(c);
        if (c->awoken_ && c->isAlive()) c->OnDestroy();
    }
    if (!self) return;
    auto& sib = siblingsOf(o);
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == &o; });
    if (it == sib.end()) return;
    std::unique_ptr<Object> doomed = std::move(*it);
    sib.erase(it);
    doomed.reset();
}

void Scene::destroyComponentNow(Component& c) {
    deactivateComponent(c);
    routines_.StopAllOf(&c);
    if (c.awoken_ && c.isAlive()) c.OnDestroy();
    auto& v = c.object_->components_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& u) { return u.get() == &c; });
    if (it != v.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        v.erase(it);
    }
}

void Scene::runStarts() {
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<Ref<Component>> keep;
    for (auto& r : list) {
        Component* c = r.get();
        if (!c) continue;
        if (c->createdFrame_ >= frame_ || !c->awoken_ || !c->isActiveAndEnabled()) {
            keep.push_back(r);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(keep);
}

void Scene::runUpdates() {
    const size_t n = updateList_.size();  // components added during the loop update next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i].get();
        if (c && c->started_ && c->enabled_ && c->wantsUpdate() && c->object_->activeInHierarchy()) c->Update();
    }
}

void Scene::runDestroys() {
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].due <= time_ + 1e-9) {
            if (auto* o = delayed_[i].obj.get()) Destroy(o);
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (auto* c = r.get()) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (auto* o = r.get()) destroyNow(*o);
    }
    auto dead = [](const Ref<Component>& r) { return !r; };
    if (std::count_if(updateList_.begin(), updateList_.end(), dead) > 64)
        updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), dead), updateList_.end());
}

void Scene::Tick(float dt) {
    ++frame_;
    time_ += dt;
    deltaTime_ = dt;
    routines_.SetClock(time_, frame_);
    auto systems = systems_;
    for (auto* s : systems) s->BeforeUpdate();
    runStarts();
    runUpdates();
    routines_.Resume(time_, frame_);
    tweens_.Advance(dt);
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-9) {
        fixedAccumulator_ -= fixedDeltaTime_;
        systems = systems_;  // a system may add or remove systems while it runs
        for (auto* s : systems) s->FixedStep(fixedDeltaTime_);
    }
    runDestroys();
    systems = systems_;
    for (auto* s : systems) s->EndOfFrame();
}

void Scene::AddSystem(SceneSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Scene::RemoveSystem(SceneSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

Object* Scene::Find(std::string_view name) const {
    struct Walker {
        std::string_view name;
        Object* walk(Object& o) const {
            if (!o.activeSelf()) return nullptr;
            if (o.name() == name) return &o;
            for (auto& c : o.children())
                if (auto* f = walk(*c)) return f;
            return nullptr;
        }
    } w{name};
    for (auto& r : roots_)
        if (auto* f = w.walk(*r)) return f;
    return nullptr;
}

void Scene::SendApplicationPause(bool paused) {
    std::vector<Ref<Component>> all;
    std::function<void(Object&)> walk = [&](Object& o) {
        for (auto& c : o.components_) all.emplace_back(c.get());
        for (auto& ch : o.children_) walk(*ch);
    };
    for (auto& r : roots_) walk(*r);
    for (auto& r : all)
        if (auto* c = r.get(); c && c->awoken_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::Clear() {
    routines_.StopAll();
    tweens_.KillAll();
    while (!roots_.empty()) {
        Object* last = roots_.back().get();
        destroyNow(*last);
        if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();
    }
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    delayed_.clear();
    pendingStart_.clear();
    pendingLifecycle_.clear();
    updateList_.clear();
}

// ---- free functions ----

Object* NewObject(std::string name, Transform* parent) { return Scene::Current()->CreateObject(std::move(name), parent); }
void Destroy(Object* obj, float delaySeconds) {
    if (auto* s = Scene::Current()) s->Destroy(obj, delaySeconds);
}
void Destroy(Component* c) {
    if (auto* s = Scene::Current()) s->Destroy(c);
}
Object* FindObject(std::string_view name) { return Scene::Current() ? Scene::Current()->Find(name) : nullptr; }

namespace Time {
double time() { return Scene::Current() ? Scene::Current()->time() : 0.0; }
float deltaTime() { return Scene::Current() ? Scene::Current()->deltaTime() : 0.0f; }
long long frameCount() { return Scene::Current() ? Scene::Current()->frameCount() : 0; }
}  // namespace Time

}  // namespace engine
