/*
 * Serves reads and writes straight from an ordered map, without any I/O.
 */
#include "platform/storage/MemoryIntStore.h"

namespace engine {

std::int32_t MemoryIntStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void MemoryIntStore::setInt(std::string_view key, std::int32_t value) {
  // One search serves both cases: it finds the existing key or the place to insert, and a key
  // string is built only for a new entry.
  const auto it = values_.lower_bound(key);
  if (it != values_.end() && it->first == key) {
    it->second = value;
  } else {
    values_.emplace_hint(it, std::string(key), value);
  }
}

bool MemoryIntStore::hasKey(std::string_view key) const {
  return values_.contains(key);
}

std::size_t MemoryIntStore::size() const {
  return values_.size();
}

}  // namespace engine
