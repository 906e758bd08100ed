#include "engine/core/Context.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Scene.h"

namespace engine {

size_t Context::nextId() {
    static std::atomic<size_t> n{0};
    return n++;
}

Context& Context::Current() { return Scene::Require("engine state").context(); }

void Context::put(size_t i, void* p, Deleter d) {
    if (i >= slots_.size()) slots_.resize(i + 1);
    Slot old = slots_[i];
    slots_[i] = {p, d};
    order_.erase(std::remove(order_.begin(), order_.end(), i), order_.end());
    if (p) order_.push_back(i);
    if (old.ptr) old.del(old.ptr);  // after the swap: its destructor may look the slot up
}

Context::~Context() {
    // Newest first: later state may lean on earlier (a controller on the preferences).
    while (!order_.empty()) {
        const size_t i = order_.back();
        order_.pop_back();
        Slot s = slots_[i];
        slots_[i] = {};
        if (s.ptr) s.del(s.ptr);
    }
}

}  // namespace engine
