#include "platform/engine/WorldState.h"

#include <atomic>

#include "platform/engine/Engine.h"

namespace engine {

WorldState::WorldState() = default;

WorldState::~WorldState() {
  clear();
}

void WorldState::clear() {
  // Newest first; a value that, going, touches another world-local gets a
  // fresh one, which goes in turn.
  while (!made_.empty()) {
    const std::size_t slot = made_.back();
    made_.pop_back();
    std::unique_ptr<Value> value = std::move(values_[slot]);
    value.reset();
  }
}

WorldState& WorldState::current() {
  return Engine::current().world();
}

std::size_t WorldState::size() const {
  return made_.size();
}

std::size_t WorldState::newSlot() {
  // Slot numbers are process-wide (each `WorldLocal` has one for every
  // world); only the values are per world.
  static std::atomic<std::size_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
