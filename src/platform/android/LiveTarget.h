// What the Java classes of the simulated Java side hold instead of a pointer
// to the C++ object that answers them. The VM (and so every class body) may
// outlive that object: once `detach` has run, a call raises `JavaError`
// ("... has shut down") instead of touching freed memory.
//
// `with` runs its function under a shared lock, so any number of threads may
// call in at once; `detach` (from the owner's destructor) waits for the calls
// in progress to end. A function run by `with` must not wait for another
// thread that is itself inside `with`, and must not call `detach`.
#pragma once

#include <memory>
#include <shared_mutex>
#include <string>
#include <utility>

#include "platform/java/JavaError.h"

namespace javaside {

template <typename T>
class LiveTarget {
 public:
  LiveTarget(T& target, std::string name) : target_(&target), name_(std::move(name)) {}
  LiveTarget(const LiveTarget&) = delete;
  LiveTarget& operator=(const LiveTarget&) = delete;

  template <typename F>
  decltype(auto) with(F&& function) const {
    std::shared_lock lock(mutex_);
    if (target_ == nullptr) {
      throw java::JavaError("java.lang.IllegalStateException: " + name_ + " has shut down");
    }
    return std::forward<F>(function)(*target_);
  }

  void detach() {
    std::unique_lock lock(mutex_);
    target_ = nullptr;
  }

 private:
  mutable std::shared_mutex mutex_;
  T* target_;
  std::string name_;
};

}  // namespace javaside
