// `WorldLocal<T>`: a variable with one value per game, as `thread_local`
// has one per thread. Declared where a process-wide variable would be (a
// static member, a function's static, a file's), it reaches the value of the
// world of the calling thread: that of the engine running on it
// (`WorldState::current()`), made on first use from the declared first value
// and gone with that engine. Two games on two threads each see their own.
//
// Reading it on a thread where no engine runs raises std::logic_error. A
// `WorldLocal` of an `engine::Ref` reads like the Ref itself (`->`,
// `exists()`, comparison with a Ref).
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <utility>

#include "platform/engine/WorldState.h"

namespace engine {

template <typename T>
class Ref;
template <typename T>
class WorldLocal;

template <typename T>
class WorldLocalBase {
 public:
  WorldLocalBase(const WorldLocalBase&) = delete;
  WorldLocalBase& operator=(const WorldLocalBase&) = delete;

  // The calling thread's world's value.
  T& get() const { return WorldState::current().valueOf(*this); }
  operator T&() const { return get(); }
  T& operator*() const { return get(); }

  WorldLocalBase& operator=(T value) {
    get() = std::move(value);
    return *this;
  }

 protected:
  WorldLocalBase() = default;
  explicit WorldLocalBase(T initial) : initial_(std::move(initial)) {}

 private:
  friend class WorldState;

  std::size_t slot() const {
    std::size_t slot = slot_.load(std::memory_order_acquire);
    if (slot != 0) return slot;
    const std::size_t fresh = WorldState::newSlot();
    // Another thread may have given it a number meanwhile; theirs stays.
    return slot_.compare_exchange_strong(slot, fresh, std::memory_order_acq_rel) ? fresh : slot;
  }

  std::optional<T> initial_;
  mutable std::atomic<std::size_t> slot_{0};
};

template <typename T>
class WorldLocal final : public WorldLocalBase<T> {
 public:
  WorldLocal() = default;
  explicit WorldLocal(T initial) : WorldLocalBase<T>(std::move(initial)) {}
  using WorldLocalBase<T>::operator=;

  T* operator->() const { return &this->get(); }
};

template <typename T>
class WorldLocal<Ref<T>> final : public WorldLocalBase<Ref<T>> {
 public:
  WorldLocal() = default;
  using WorldLocalBase<Ref<T>>::operator=;

  T* operator->() const { return this->get().operator->(); }
  T& operator*() const { return *this->get(); }
  bool exists() const { return this->get().exists(); }
  T* tryGet() const { return this->get().tryGet(); }
  explicit operator bool() const { return static_cast<bool>(this->get()); }
  friend bool operator==(const WorldLocal& local, const Ref<T>& ref) { return local.get() == ref; }
};

template <typename T>
T& WorldState::valueOf(const WorldLocalBase<T>& local) {
  const std::size_t slot = local.slot();
  if (slot >= values_.size()) values_.resize(slot + 1);
  std::unique_ptr<Value>& value = values_[slot];
  if (!value) {
    if constexpr (std::is_copy_constructible_v<T>) {
      value =
          local.initial_ ? std::make_unique<Held<T>>(*local.initial_) : std::make_unique<Held<T>>();
    } else {
      value = std::make_unique<Held<T>>();
    }
    made_.push_back(slot);
  }
  return static_cast<Held<T>&>(*value).value;
}

}  // namespace engine
