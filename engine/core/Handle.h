#pragma once
// Handle<T>: a weak reference to an engine object. It reads as empty once the object is destroyed
// (not while it is only pending destroy). Game code keeps handles across frames, never raw pointers.

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr(target), life(target ? target->lifeRecord() : nullptr) {}
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : ptr(other.Get()), life(other.Get() ? other.lifeShared() : nullptr) {}

    /// The object, or nullptr once it is destroyed.
    T* Get() const { return life && !life->destroyed ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        ENGINE_ASSERT(target != nullptr, "Handle: the object is destroyed or the handle is empty");
        return target;
    }
    T& operator*() const { return *operator->(); }

    template <class U>
    Handle<U> Cast() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        ptr = nullptr;
        life.reset();
    }

    /// Two handles are equal when they name the same object; every empty handle equals nullptr.
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

    const std::shared_ptr<detail::Life>& lifeShared() const { return life; }
    /// The target even when destroyed; for the engine's own teardown, before memory is freed.
    T* Unchecked() const { return ptr; }

private:
    T* ptr = nullptr;
    std::shared_ptr<detail::Life> life;
};

template <class T>
Handle(T*) -> Handle<T>;

}  // namespace engine
