#pragma once
// The scene: root objects, the frame loop and the services every piece shares (clock, routines,
// tweens, deferred destruction, its context). The ambient calls below (NewObject, Destroy,
// FindObject, Time) reach the scene that is running the current callback: a scene pushes itself
// as current while it ticks, builds or calls life-cycle functions; outside of that the most
// recently made scene that still lives is current. With no scene alive they are a clear error.
//
// A frame (Tick): systems' input step, Start of new components, Update of every active component
// in creation order, routines, tweens, fixed physics steps (0.02 s, accumulated), deferred destroys.
// While a phase walks its lists, or a life-cycle call runs, the scene is locked: Clear() then
// queues the destruction of everything that exists and it happens at the destroy point of the
// frame, as Destroy() does; hierarchy walks take a copy of what they walk.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {

// Engine modules (physics, input, rendering) plug into the frame here; the core knows none of them.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void BeforeUpdate() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void EndOfFrame() {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene ambient calls reach; null only when no scene is alive.
    static Scene* Current();
    // Makes `scene` current for the life of the guard (nested guards stack).
    class Use {
    public:
        explicit Use(Scene& scene);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };
    // Current(), or a logged std::logic_error naming `caller` when no scene is alive.
    static Scene& Require(const char* caller);

    Object* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(Object* obj, float delaySeconds = 0);
    void Destroy(Component* c);
    // First object of that name active in the hierarchy, in hierarchy order.
    Object* Find(std::string_view name) const;
    template <typename T> T* FindObjectOfType() const;
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

    void Tick(float dt);

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long long frameCount() const { return frame_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }

    // The scene's engine and game state (see Context.h); it outlives the scene's objects.
    Context& context() const { return context_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    void AddSystem(SceneSystem* s);
    void RemoveSystem(SceneSystem* s);
    // The scene's own system of type T (made with T(Scene&) on first request, in the frame loop
    // from then on); it lives until the scene's objects are gone.
    template <typename T> T& OwnedSystem();

    // While building a template, life-cycle calls wait until the whole tree exists.
    void BeginBuild() { ++building_; }
    void EndBuild();

    // Tells every active component of going to the background (true) or coming back (false).
    void SendApplicationPause(bool paused);
    // Tells every active component that the window got (true) or lost (false) the focus.
    void SendApplicationFocus(bool focused);

    // Destroys everything at once (end of a run or of a test); called from inside the frame
    // (an update, a routine, a life-cycle call), it destroys what exists at the frame's destroy
    // point, and what is made after the call lives on.
    void Clear();
    // A frame phase or a life-cycle call is walking the scene's lists.
    bool locked() const { return lock_ > 0; }
    // Bumped by every change of a transform (local values, parent), of an object's own activity
    // and of a component's enabled state: systems that mirror the graph skip their walk while it
    // stands still.
    unsigned long long graphVersion() const { return graphVersion_; }

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    // Calls `tell` on every awake, active and enabled component, in hierarchy order.
    void tellActive(const std::function<void(Component&)>& tell);
    void registerComponent(Component* c);
    void activate(Object& o);
    void deactivate(Object& o);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void destroyNow(Object& o);
    void destroyComponentNow(Component& c);
    void runStarts();
    void runUpdates();
    void runDestroys();
    template <typename F> void forEachSystem(F&& f);
    void clearNow();
    std::vector<std::unique_ptr<Object>>& siblingsOf(Object& o);
    // Held while a phase walks the lists or a life-cycle call runs; also makes the scene current.
    struct Lock {
        Scene& s;
        explicit Lock(Scene& scene);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    };
    template <typename T> static T* findIn(const Object& o);

    mutable Context context_;  // first member: destroyed last
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Ref<Component>> updateList_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingLifecycle_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct Delayed {
        double due;
        Ref<Object> obj;
    };
    std::vector<Delayed> delayed_;
    std::vector<SceneSystem*> systems_;
    std::vector<std::unique_ptr<SceneSystem>> ownedSystems_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    double time_ = 0;
    float deltaTime_ = 0;
    long long frame_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0;
    int building_ = 0;
    unsigned long long graphVersion_ = 0;
    int lock_ = 0;
    int deactivating_ = 0;      // inside a deactivation walk (a reparent there must deactivate)
    int systemsWalking_ = 0;    // RemoveSystem leaves a hole while the systems are walked
    bool destroyedSince_ = false;  // the update list may hold dead entries
};

template <typename T>
T& Scene::OwnedSystem() {
    for (auto& s : ownedSystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    std::unique_ptr<T> made(new T(*this));
    T& ref = *made;
    ownedSystems_.push_back(std::move(made));
    AddSystem(&ref);
    return ref;
}

template <typename T>
T* Scene::findIn(const Object& o) {
    if (!o.activeSelf()) return nullptr;
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->isAlive()) return t;
    for (auto& ch : o.children())
        if (auto* t = findIn<T>(*ch)) return t;
    return nullptr;
}

template <typename T>
T* Scene::FindObjectOfType() const {
    for (auto& r : roots_)
        if (auto* t = findIn<T>(*r)) return t;
    return nullptr;
}

// ---- the current scene's services, under the names game code uses ----

Object* NewObject(std::string name, Transform* parent = nullptr);
void Destroy(Object* obj, float delaySeconds = 0);
void Destroy(Component* c);
Object* FindObject(std::string_view name);
template <typename T> T* FindObjectOfType() { return Scene::Require("FindObjectOfType").FindObjectOfType<T>(); }
// Kept across scene loads; the game has one scene, so this only documents intent.
inline void DontDestroyOnLoad(Object*) {}

namespace Time {
double time();
float deltaTime();
long long frameCount();
}  // namespace Time

}  // namespace engine
