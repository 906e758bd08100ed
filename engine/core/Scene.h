#pragma once
// The scene: root objects, the frame loop and the services every piece shares (clock, routines,
// tweens, deferred destruction). One scene is current at a time; free functions below use it.
//
// A frame (Tick): systems' input step, Start of new components, Update of every active component
// in creation order, routines, tweens, fixed physics steps (0.02 s, accumulated), deferred destroys.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    static Scene* Current();
    // The most recently constructed scene becomes current; this switches explicitly.
    static void SetCurrent(Scene* s);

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

    // Destroys everything at once (end of a run or of a test).
    void Clear();

private:
    friend class Object;
    friend class Component;
    friend class Transform;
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
    std::vector<std::unique_ptr<Object>>& siblingsOf(Object& o);
    template <typename T> static T* findIn(const Object& o);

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
template <typename T> T* FindObjectOfType() { return Scene::Current() ? Scene::Current()->FindObjectOfType<T>() : nullptr; }
// Kept across scene loads; the game has one scene, so this only documents intent.
inline void DontDestroyOnLoad(Object*) {}

namespace Time {
double time();
float deltaTime();
long long frameCount();
}  // namespace Time

}  // namespace engine
