#pragma once
// Live instances of a drawable kind in one scene, so a frame need not walk every object to find
// them. Components add themselves when attached and leave when destroyed; each gets a creation
// serial, the last tie-breaker of the draw order.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"

namespace engine::detail {

uint64_t NextSerial();

template <typename T>
class Registry {
public:
    static Registry& Of(const Scene& scene) { return scene.context().Get<Registry>(); }
    void add(T* t) { items_.push_back(t); }
    void remove(T* t) {
        auto it = std::find(items_.begin(), items_.end(), t);
        if (it != items_.end()) {
            *it = items_.back();
            items_.pop_back();
        }
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine::detail
