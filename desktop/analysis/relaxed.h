#pragma once
// A four-byte cell of a table that several threads read and write: every load and
// store is atomic and relaxed, so readers may see a record halfway through an update
// but never a torn word. It reads and assigns like the plain value.
#include <atomic>

template <class T>
class Relaxed {
  public:
    constexpr Relaxed() noexcept : v_(T{}) {}
    constexpr Relaxed(T x) noexcept : v_(x) {}  // NOLINT: reads like the plain value
    Relaxed(const Relaxed& o) noexcept : v_(o.load()) {}
    Relaxed& operator=(const Relaxed& o) noexcept {
        store(o.load());
        return *this;
    }
    Relaxed& operator=(T x) noexcept {
        store(x);
        return *this;
    }
    operator T() const noexcept { return load(); }  // NOLINT
    T load() const noexcept { return v_.load(std::memory_order_relaxed); }
    void store(T x) noexcept { v_.store(x, std::memory_order_relaxed); }

  private:
    std::atomic<T> v_;
};
static_assert(sizeof(Relaxed<float>) == 4 && sizeof(Relaxed<int>) == 4);
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
