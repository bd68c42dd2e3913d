/*
 * Swaps itself in as the active clone context, and finish restores the previous one before
 * rebinding Refs. The destructor restores it only if finish never ran, so nested contexts unwind
 * in order.
 */
#include "platform/engine/InstantiateContext.h"

#include "platform/engine/Object.h"

namespace engine {

InstantiateContext::InstantiateContext() : previous_(active()) {
  setActive(this);
}

InstantiateContext::~InstantiateContext() {
  if (!finished_) setActive(previous_);
}

void InstantiateContext::map(const Object& original, Object& copy) {
  copies_[original.id()] = &copy;
}

void InstantiateContext::finish() {
  setActive(previous_);
  finished_ = true;
  for (RefBase* ref : refs_) {
    auto it = copies_.find(ref->identity());
    if (it != copies_.end()) ref->rebind(it->second);
  }
}

}  // namespace engine
