/*
 * Forwards one key's reads, writes and presence checks to the store; the fallback matters only to
 * `Read`.
 */
#include "core/StoredKey.h"

#include "platform/engine/StoredData.h"

namespace game {

std::int32_t StoredKey::Read() const {
  return engine::StoredData::getInt(name_, fallback_);
}
void StoredKey::Write(std::int32_t value) const {
  engine::StoredData::setInt(name_, value);
}
bool StoredKey::Exists() const {
  return engine::StoredData::hasKey(name_);
}

}  // namespace game
