#pragma once
// Ref<T>: the one way a piece refers to another object or component across frames.
// It reads as null once its target is destroyed, so lists of Refs keep their entries safely.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at: holds the shared token that Refs watch.
class Lived {
public:
    Lived() : life_(std::make_shared<LifeToken>()) {}
    Lived(const Lived&) = delete;
    Lived& operator=(const Lived&) = delete;
    virtual ~Lived() { life_->alive = false; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool isAlive() const { return life_->alive; }

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Lived*>(p)->lifeToken();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : life_(o.token()), ptr_(o.rawUnchecked()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <typename U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); ptr_ = nullptr; }

    // For conversions and identity checks only (the pointer may dangle).
    const std::shared_ptr<LifeToken>& token() const { return life_; }
    T* rawUnchecked() const { return ptr_; }

private:
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
