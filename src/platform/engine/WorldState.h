// The state one game keeps beside its engine: one value for every
// `WorldLocal` that the game touched, made on first use and destroyed with
// the engine, after its objects and before its store.
//
// A process may run several games at once, one per thread, each with its own
// engine; `current()` is the state of the engine running on the calling
// thread, and raises a clear error on a thread where none runs (an SDK's
// thread, a thread that made no engine). Main thread of its engine only.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class WorldLocalBase;

class WorldState {
 public:
  WorldState();
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // The state of the engine running on the calling thread; throws
  // std::logic_error when no engine runs on it.
  static WorldState& current();

  // This world's value of `local`, made from its first value on first use.
  // (Defined in WorldLocal.h.)
  template <typename T>
  T& valueOf(const WorldLocalBase<T>& local);

  // Destroys the values, newest first (the destructor does it too).
  void clear();
  // How many values this world holds, for tests.
  std::size_t size() const;

  // A number no `WorldLocal` has had before (numbers start at 1).
  static std::size_t newSlot();

 private:
  struct Value {
    virtual ~Value() = default;
  };
  template <typename T>
  struct Held final : Value {
    template <typename... Args>
    explicit Held(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };

  // Values by slot; made holds the slots in the order their values were made,
  // so they go newest first.
  std::vector<std::unique_ptr<Value>> values_;
  std::vector<std::size_t> made_;
};

}  // namespace engine
