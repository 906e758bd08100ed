#pragma once
// Base of the single-instance managers: every caller finds the one component by type, in the
// scene it runs in (each scene keeps its own cached instance).
#include "engine/core/Scene.h"

template <typename T>
class Singleton : public engine::Component {
public:
    // The cached instance, or the first active T of the scene when none is cached or it was
    // destroyed; never creates one. Null when no scene is alive.
    static T* Instance() {
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        auto& slot = scene->context().Get<Cached>();
        if (!slot.instance) slot.instance = scene->FindObjectOfType<T>();
        return slot.instance.get();
    }

protected:
    void OnDestroy() override {
        if (auto* slot = gameObject().scene().context().template Find<Cached>())
            if (slot->instance.get() == static_cast<T*>(this)) slot->instance = nullptr;
    }

private:
    struct Cached {
        engine::Ref<T> instance;
    };
};
