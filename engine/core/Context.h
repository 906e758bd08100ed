#pragma once
// The per-scene home of every piece of engine and game state that would otherwise be a
// process-wide static: input, screen size, random, preferences, platform backend, caches, draw
// registries, single-instance managers and screen controllers. Each kind of state is one slot,
// made on first use and destroyed with its scene (after the scene's objects, in reverse order of
// making), so two scenes in one process never see each other's state.
//
//   auto& rng = Context::Current().Get<RandomState>();    // the current scene's slot
//   scene.context().Set(std::make_unique<Store>(...));    // installs (replaces) a slot
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Context {
public:
    Context() = default;
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context of Scene::Current(); a logged std::logic_error when no scene is alive.
    static Context& Current();

    // The slot of type T, made with T() on first use.
    template <typename T> T& Get() {
        if (T* t = Find<T>()) return *t;
        return Set(std::make_unique<T>());
    }
    // The slot of type T, or null when none was made.
    template <typename T> T* Find() const {
        const size_t i = id<T>();
        return i < slots_.size() ? static_cast<T*>(slots_[i].ptr) : nullptr;
    }
    // Installs `value` as the slot of type T (destroying the one it replaces); null empties it.
    template <typename T> T& Set(std::unique_ptr<T> value) {
        T* raw = value.release();
        put(id<T>(), raw, raw ? +[](void* p) { delete static_cast<T*>(p); } : nullptr);
        return *raw;
    }
    template <typename T> void Reset() { put(id<T>(), nullptr, nullptr); }

private:
    using Deleter = void (*)(void*);
    struct Slot {
        void* ptr = nullptr;
        Deleter del = nullptr;
    };
    static size_t nextId();
    template <typename T> static size_t id() {
        static const size_t i = nextId();
        return i;
    }
    void put(size_t i, void* p, Deleter d);

    std::vector<Slot> slots_;   // indexed by type id
    std::vector<size_t> order_; // slot ids in the order they were filled
};

}  // namespace engine
