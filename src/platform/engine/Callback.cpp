/*
 * Interns names so that equal names share one address; std::set nodes do not move, so returned
 * pointers stay valid.
 */
#include "platform/engine/Callback.h"

#include <mutex>
#include <set>

namespace engine::detail {

const void* internTag(std::string_view name) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> names;
  std::lock_guard lock(mutex);
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  return &*it;
}

}  // namespace engine::detail
