// The handle of a scene load running in the background: its progress (0 … 1,
// holding at 0.9 until the scene is switched in), its done flag (switched
// in, or dropped for a scene loaded at once in its place) and whether it was
// dropped. Copies
// share one load. An empty handle (a load that could not start) raises a
// missing-reference error when read. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/MissingReferenceError.h"
#include "platform/engine/Scene.h"

namespace engine {

struct WaitUntil;

class AsyncLoad {
 public:
  struct State {
    int buildIndex = -1;
    LoadMode mode = LoadMode::Replace;
    int framesNeeded = 1;
    int framesDone = 0;
    long long startFrame = 0;
    float progress = 0.0f;
    bool done = false;
    bool dropped = false;  // another scene went in instead; this one never will
  };

  AsyncLoad() = default;
  explicit AsyncLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return static_cast<bool>(state_); }
  float progress() const { return state().progress; }
  bool isDone() const { return state().done; }
  bool dropped() const { return state().dropped; }
  int buildIndex() const { return state().buildIndex; }

 private:
  const State& state() const {
    if (!state_) {
      throw MissingReferenceError(MissingReferenceError::Reason::Unassigned, "AsyncLoad");
    }
    return *state_;
  }
  std::shared_ptr<State> state_;
};

// A routine wait that ends once the load is done (see TimedRoutine.h).
WaitUntil untilDone(AsyncLoad load);

}  // namespace engine
