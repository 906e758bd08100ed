#pragma once
// Live instances of a drawable kind, so a frame need not walk every object to find them.
// Components add themselves when made and leave when destroyed; each gets a creation serial,
// the last tie-breaker of the draw order.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

uint64_t NextSerial();

template <typename T>
class Registry {
public:
    static Registry& get() {
        static Registry r;
        return r;
    }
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
