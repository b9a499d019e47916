#pragma once
// Non-owning references to engine-owned objects. A Ref turns empty as soon as
// the object it names is removed, so "does it still exist?" is a null test and
// a stale reference can never dangle.
#include <memory>

namespace plat {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    // The object, or nullptr when it has been removed.
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    void reset() { ptr_.reset(); }

    const std::weak_ptr<T>& weak() const { return ptr_; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }

private:
    std::weak_ptr<T> ptr_;
};

// Downcast a reference; empty when the object is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
    return Ref<U>(std::dynamic_pointer_cast<U>(r.weak().lock()));
}

}  // namespace plat
