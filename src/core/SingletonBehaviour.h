// A component base that keeps one static instance per component type T.
//
// `Exists()` is true while the instance refers to a living component; `I()`
// returns the instance as it is, with no liveness test (using it after its
// component was destroyed raises a missing-reference error). `SetInstance()`
// always overwrites. The instance belongs to the game running on the calling
// thread (one per engine, `engine::WorldLocal`) and outlives scene loads;
// main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace game {

template <typename T>
class SingletonBehaviour : public engine::Component {
 public:
  static bool Exists() { return instance.exists(); }
  static engine::Ref<T> I() { return instance; }

 protected:
  SingletonBehaviour() = default;
  SingletonBehaviour(const SingletonBehaviour&) = default;

  virtual void SetInstance() { instance = engine::Ref<T>(static_cast<T*>(this)); }

  static inline engine::WorldLocal<engine::Ref<T>> instance;
};

}  // namespace game
