/*
 * Keeps a growing history of triggers beside a pending list that `resetTrigger` can clear.
 */
#include "platform/engine/Animator.h"

#include <algorithm>

namespace engine {

void Animator::setTrigger(std::string_view name) {
  triggers_.emplace_back(name);
  // Setting one name twice adds two history entries but a single pending one, so one reset clears
  // it.
  if (!isTriggerPending(name)) pending_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
  std::erase_if(pending_, [name](const std::string& pending) { return pending == name; });
}

bool Animator::isTriggerPending(std::string_view name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

const std::string& Animator::lastTrigger() const {
  static const std::string kNone;
  return triggers_.empty() ? kNone : triggers_.back();
}

}  // namespace engine
