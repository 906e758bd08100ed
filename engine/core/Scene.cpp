/*
 * Runs a tree of objects through life cycle and frame. Components enter through registerComponent,
 * are woken at once or by EndBuild, wait in pendingStart_ for their Start and are then reached by
 * runUpdates. Destroy only queues; runDestroys frees the queued targets near the end of Tick,
 * while clearNow empties the whole tree directly. The lists hold Refs because a callback may
 * destroy what a later entry points at. Two per-thread stacks decide which scene the free
 * functions at the end reach.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Scenes alive on this thread in the order they were made, and the guards pushed over them.
thread_local std::vector<Scene*> t_live;
thread_local std::vector<Scene*> t_used;

// Snapshot of an owning list as Refs: an entry destroyed during the walk reads as null, but one
// that was moved elsewhere still resolves, so callers also check that it still belongs to the same
// parent.
template <typename T>
std::vector<Ref<T>> refsOf(const std::vector<std::unique_ptr<T>>& v) {
    std::vector<Ref<T>> out;
    out.reserve(v.size());
    for (auto& p : v) out.emplace_back(p.get());
    return out;
}
}  // namespace

Scene::Use::Use(Scene& scene) { t_used.push_back(&scene); }
Scene::Use::~Use() { t_used.pop_back(); }

// Locks nest: the count keeps locked() true until the outermost one ends, and each also makes this
// scene current for the callbacks run under it.
Scene::Lock::Lock(Scene& scene) : s(scene) {
    ++s.lock_;
    t_used.push_back(&scene);
}
Scene::Lock::~Lock() {
    t_used.pop_back();
    --s.lock_;
}

Scene::Scene() { t_live.push_back(this); }

Scene::~Scene() {
    {
        Use use(*this);
        clearNow();  // components reach the owned systems while they go
        // The raw pointers go before the systems they point at are deleted.
        systems_.clear();
        ownedSystems_.clear();
    }
    t_live.erase(std::remove(t_live.begin(), t_live.end(), this), t_live.end());
    t_used.erase(std::remove(t_used.begin(), t_used.end(), this), t_used.end());
}

// The innermost guard wins over age: with scenes A and then B alive, B is current, but inside A's
// Tick it is A.
Scene* Scene::Current() {
    if (!t_used.empty()) return t_used.back();
    return t_live.empty() ? nullptr : t_live.back();
}

Scene& Scene::Require(const char* caller) {
    if (Scene* s = Current()) return *s;
    Log::Error("{} called with no scene alive: make an engine::Scene first", caller);
    throw std::logic_error(std::string(caller) + " called with no scene alive");
}

Object* Scene::CreateObject(std::string name, Transform* parent) {
    if (parent && &parent->gameObject().scene() != this) {
        Log::Error("CreateObject: parent '{}' belongs to another scene; made '{}' a root", parent->gameObject().name(),
                   name);
        parent = nullptr;
    }
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object* raw = obj.get();
    // Both directions must agree: parent_ in the child and the owning list in the parent, because
    // siblingsOf finds the owner through parent_.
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
    // Components that never update stay off the list the frame walks.
    if (c->wantsUpdate()) updateList_.emplace_back(c);
    if (building_ > 0) pendingLifecycle_.emplace_back(c);
    else activateComponent(*c);
}

// Only the outermost build flushes: with building_ at 2, the first call leaves 1 and returns, the
// second reaches 0 and activates. A call without a matching BeginBuild does nothing.
void Scene::EndBuild() {
    if (building_ <= 0 || --building_ > 0) return;
    // Moved out first, so a callback that starts a build of its own fills a fresh list and not the
    // one being walked.
    auto list = std::move(pendingLifecycle_);
    pendingLifecycle_.clear();
    for (auto& r : list)
        if (auto* c = r.get()) activateComponent(*c);
}

// Can be called repeatedly: Awake runs once per component, OnEnable once per switch-on. Each flag
// is set before its callback, so a nested call from inside it does not repeat it, and self is
// tested after each callback because that may have destroyed the component.
void Scene::activateComponent(Component& c) {
    if (building_ > 0 || c.dying_ || !c.object_->activeInHierarchy()) return;
    Lock lock(*this);
    Ref<Component> self(&c);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (self && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    // Only what is active and enabled waits for its Start; the rest joins when it is enabled.
    if (self && !c.started_ && c.isActiveAndEnabled()) pendingStart_.push_back(self);
}

void Scene::deactivateComponent(Component& c) {
    Lock lock(*this);
    // OnDisable is paired with an earlier OnEnable; a component that never got one only has its
    // routines stopped.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    routines_.StopAllOf(&c);
}

// Both walks take a copy of the lists: a callback may reorder, add, reparent or destroy
// siblings, and each of them must still be visited exactly once.
void Scene::activate(Object& o) {
    if (building_ > 0) return;
    Lock lock(*this);
    Ref<Object> self(&o);
    for (auto& r : refsOf(o.components_)) {
        // A callback may have destroyed the object or switched it off again; the rest must then
        // stay inactive.
        if (!self || !o.activeInHierarchy()) return;
        if (Component* c = r.get(); c && c->object_ == &o) activateComponent(*c);
    }
    for (auto& r : refsOf(o.children_)) {
        if (!self || !o.activeInHierarchy()) return;
        Object* ch = r.get();
        if (ch && ch->transform_.parent_ == &o.transform_ && ch->activeSelf_) activate(*ch);
    }
}

void Scene::deactivate(Object& o) {
    Lock lock(*this);
    ++deactivating_;
    Ref<Object> self(&o);
    for (auto& r : refsOf(o.components_)) {
        // Leaves by break, not return, so that deactivating_ is counted down again. A dying object
        // may still report itself active in the hierarchy, hence the exception that lets its walk
        // go on.
        if (!self || (o.activeInHierarchy() && !o.dying_)) break;
        if (Component* c = r.get(); c && c->object_ == &o) deactivateComponent(*c);
    }
    for (auto& r : refsOf(o.children_)) {
        if (!self || (o.activeInHierarchy() && !o.dying_)) break;
        Object* ch = r.get();
        if (ch && ch->transform_.parent_ == &o.transform_ && ch->activeSelf_) deactivate(*ch);
    }
    --deactivating_;
}

void Scene::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->isAlive()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({time_ + delaySeconds, Ref<Object>(obj)});
        return;
    }
    // A second request for the same object is dropped. A child queued apart from its parent is
    // harmless, since its Ref reads null once the parent has gone.
    if (obj->destroyQueued_) return;
    obj->destroyQueued_ = true;
    obj->forEachInSubtree([](Object& o) { o.destroyPending_ = true; });
    destroyQueue_.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || !c->isAlive()) return;
    destroyComponentQueue_.emplace_back(c);
}

// Marks the subtree, deactivates it, sends OnDestroy, then unlinks and frees it. After each round
// of callbacks self is tested, as the object may be gone by then.
void Scene::destroyNow(Object& o) {
    Ref<Object> self(&o);
    // Marked first, so nothing its OnDisable or OnDestroy starts can outlive it.
    std::vector<Ref<Component>> all;
    o.forEachInSubtree([&](Object& x) {
        x.destroyPending_ = true;
        x.dying_ = true;
        for (auto& c : x.components_) {
            c->dying_ = true;
            all.emplace_back(c.get());
        }
    });
    if (o.activeInHierarchy()) deactivate(o);
    if (!self) return;
    // Every component of the subtree hears OnDestroy before any memory goes.
    {
        Lock lock(*this);
        for (auto& r : all) {
            Component* c = r.get();
            if (!c) continue;
            routines_.StopAllOf(c);
            // A component that never awoke gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
    }
    if (!self) return;
    destroyedSince_ = true;
    // Looked up only now, because the callbacks above may have moved the object to another parent.
    auto& sib = siblingsOf(o);
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == &o; });
    if (it == sib.end()) return;
    // Taken out of the list before it is deleted, so the destructors run while the sibling list is
    // already consistent.
    std::unique_ptr<Object> doomed = std::move(*it);
    sib.erase(it);
    doomed.reset();
}

void Scene::destroyComponentNow(Component& c) {
    Ref<Component> self(&c);
    deactivateComponent(c);
    if (!self) return;
    // Set only after OnDisable has run; from here on activateComponent refuses this component.
    c.dying_ = true;
    routines_.StopAllOf(&c);
    if (c.awoken_) {
        Lock lock(*this);
        c.OnDestroy();
    }
    if (!self) return;
    destroyedSince_ = true;
    auto& v = c.object_->components_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& u) { return u.get() == &c; });
    if (it != v.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        v.erase(it);
    }
}

void Scene::runStarts() {
    // Compacts in place; a Start may append new entries, which wait for the next frame.
    const size_t n = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // A copy, since a Start that adds entries may reallocate the vector.
        Ref<Component> r = pendingStart_[i];
        Component* c = r.get();
        // A component switched off and on again before its Start is listed twice; the started_
        // test drops the second entry.
        if (!c || c->started_ || c->dying_ || !c->isActiveAndEnabled()) continue;  // re-listed when enabled
        // With createdFrame_ 7 the entry is kept while frame_ is 7 and started in frame 8.
        if (c->createdFrame_ >= frame_) {
            pendingStart_[kept++] = std::move(r);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Removes only the slots from kept up to n, so entries appended meanwhile move down behind the
    // kept ones: with n 5, kept 2 and two appended, slots 2 to 4 go and four entries remain.
    pendingStart_.erase(pendingStart_.begin() + static_cast<long>(kept), pendingStart_.begin() + static_cast<long>(n));
}

void Scene::runUpdates() {
    const size_t n = updateList_.size();  // components added during the loop update next frame
    // Walked by index because an Update may append and reallocate. Nothing is erased here; dead
    // entries read null until runDestroys compacts the list.
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i].get();
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy()) c->Update();
    }
}

void Scene::runDestroys() {
    for (size_t i = 0; i < delayed_.size();) {
        // The small slack keeps a rounding error in the summed time from delaying the destruction
        // by a frame.
        if (delayed_[i].due <= time_ + 1e-9) {
            if (auto* o = delayed_[i].obj.get()) Destroy(o);
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Repeats until both queues are empty, because OnDisable and OnDestroy may queue more; those
    // go in this same frame. Each queue is moved out before its walk so that additions land in a
    // fresh one.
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
    if (destroyedSince_) {
        destroyedSince_ = false;
        auto dead = [](const Ref<Component>& r) { return !r; };
        updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), dead), updateList_.end());
    }
}

template <typename F>
void Scene::forEachSystem(F&& f) {
    // By count: a system may add systems (they join next frame) or remove some (left as holes).
    ++systemsWalking_;
    const size_t n = systems_.size();
    for (size_t i = 0; i < n && i < systems_.size(); ++i)
        if (SceneSystem* s = systems_[i]) f(*s);
    // Only the outermost walk closes the holes; doing it in a nested one would shift the indices
    // of the walk around it.
    if (--systemsWalking_ == 0) systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
}

void Scene::Tick(float dt) {
    Lock lock(*this);
    ++frame_;
    time_ += dt;
    deltaTime_ = dt;
    routines_.SetClock(time_, frame_);
    forEachSystem([](SceneSystem& s) { s.BeforeUpdate(); });
    runStarts();
    runUpdates();
    routines_.Resume(time_, frame_);
    tweens_.Advance(dt);
    fixedAccumulator_ += dt;
    // Runs as many fixed steps as the accumulated time holds and carries the rest over: a dt of
    // 0.05 gives two steps and leaves 0.01, the next 0.05 makes 0.06 and gives three. There is no
    // upper limit, so a long frame runs all its steps at once.
    while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-9) {
        fixedAccumulator_ -= fixedDeltaTime_;
        forEachSystem([this](SceneSystem& s) { s.FixedStep(fixedDeltaTime_); });
    }
    // After the fixed steps, so what they queue for destruction is gone before the systems'
    // EndOfFrame.
    runDestroys();
    forEachSystem([](SceneSystem& s) { s.EndOfFrame(); });
}

// Adding a system twice has no effect. The pointer is not owned here.
void Scene::AddSystem(SceneSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Scene::RemoveSystem(SceneSystem* s) {
    if (systemsWalking_ > 0) std::replace(systems_.begin(), systems_.end(), s, static_cast<SceneSystem*>(nullptr));
    else systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// Depth first, a parent before its children; an inactive object hides its whole subtree from the
// search.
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
    tellActive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationFocus(bool focused) {
    tellActive([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// Collects the whole tree first and tests each component just before its call, so one disabled by
// an earlier callback is not told, nor is one created during the walk.
void Scene::tellActive(const std::function<void(Component&)>& tell) {
    Lock lock(*this);
    std::vector<Ref<Component>> all;
    std::function<void(Object&)> walk = [&](Object& o) {
        for (auto& c : o.components_) all.emplace_back(c.get());
        for (auto& ch : o.children_) walk(*ch);
    };
    for (auto& r : roots_) walk(*r);
    for (auto& r : all)
        if (auto* c = r.get(); c && c->awoken_ && !c->dying_ && c->isActiveAndEnabled()) tell(*c);
}

void Scene::Clear() {
    if (!locked()) {
        Use use(*this);
        clearNow();
        return;
    }
    // Inside the frame the lists are being walked: queue it all for the destroy point.
    routines_.StopAll();
    tweens_.KillAll();
    delayed_.clear();
    for (auto& r : refsOf(roots_))
        if (Object* o = r.get()) Destroy(o);
}

void Scene::clearNow() {
    routines_.StopAll();
    tweens_.KillAll();
    // Reads the last root afresh on each pass, since an OnDestroy may create new roots; these are
    // destroyed too.
    while (!roots_.empty()) {
        Object* last = roots_.back().get();
        destroyNow(*last);
        // If the root is still in place, it is dropped here so that the loop moves on.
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

Object* NewObject(std::string name, Transform* parent) {
    // A given parent decides the scene, even while another one is current.
    Scene& scene = parent ? parent->gameObject().scene() : Scene::Require("NewObject");
    return scene.CreateObject(std::move(name), parent);
}
void Destroy(Object* obj, float delaySeconds) {
    if (obj) obj->scene().Destroy(obj, delaySeconds);
}
void Destroy(Component* c) {
    if (c && c->isAlive()) c->gameObject().scene().Destroy(c);
}
Object* FindObject(std::string_view name) { return Scene::Require("FindObject").Find(name); }

namespace Time {
// The clock functions answer zero without a scene, where NewObject and FindObject throw through
// Require.
double time() { return Scene::Current() ? Scene::Current()->time() : 0.0; }
float deltaTime() { return Scene::Current() ? Scene::Current()->deltaTime() : 0.0f; }
long long frameCount() { return Scene::Current() ? Scene::Current()->frameCount() : 0; }
}  // namespace Time

}  // namespace engine
