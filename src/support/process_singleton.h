// Holder of one process-wide object: made by the first Get, deleted by Delete (the library's
// unload step). First use is safe when several threads race for it. The holder is constant-
// initialised and trivially destructible on every toolchain: declared QRV_CONSTINIT in static
// storage, it is valid before the library's attach step and after its detach step, and it costs
// the process nothing once the library is unloaded. The compiler checks both.
#pragma once

#include <atomic>
#include <type_traits>

#include "platform/thread_lock.h"
#include "support/constant_initialization.h"

namespace qrv {

template <typename T>
class ProcessSingleton {
  public:
    constexpr ProcessSingleton() = default;
    ProcessSingleton(const ProcessSingleton&) = delete;
    ProcessSingleton& operator=(const ProcessSingleton&) = delete;

    // Returns the object, made by make() (which returns a new T*) when none exists yet.
    template <typename Make>
    T* Get(Make&& make) {
        T* object = object_.load(std::memory_order_acquire);
        if (object != nullptr) {
            return object;
        }
        const platform::ThreadLockGuard guard(lock_);
        object = object_.load(std::memory_order_relaxed);
        if (object == nullptr) {
            object = make();
            object_.store(object, std::memory_order_release);
        }
        return object;
    }

    // The object, or null when none exists; never creates one.
    T* Peek() const { return object_.load(std::memory_order_acquire); }

    // Deletes the object, if any, and clears the pointer.
    void Delete() {
        const platform::ThreadLockGuard guard(lock_);
        delete object_.exchange(nullptr, std::memory_order_acq_rel);
    }

  private:
    std::atomic<T*> object_{nullptr};
    platform::ThreadLock lock_;
};

static_assert(std::is_trivially_destructible_v<platform::ThreadLock>);
static_assert(std::is_trivially_destructible_v<ProcessSingleton<int>>,
              "a holder has nothing to undo: the unload step deletes its object, never a destructor");

}  // namespace qrv
