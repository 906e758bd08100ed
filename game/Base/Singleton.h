#pragma once
// Base of the single-instance managers: every caller finds the one component by type.
#include "engine/core/Scene.h"

template <typename T>
class Singleton : public engine::Component {
public:
    // The cached instance, or the first active T of the scene when none is cached or it was
    // destroyed; never creates one.
    static T* Instance() {
        if (!_instance) _instance = engine::FindObjectOfType<T>();
        return _instance.get();
    }

protected:
    void OnDestroy() override {
        if (_instance.get() == static_cast<T*>(this)) _instance = nullptr;
    }

    static inline engine::Ref<T> _instance;
};
