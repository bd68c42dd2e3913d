/*
 * Forwards each call to the store of whichever engine is current at that moment, keeping no state
 * and so needing a running engine.
 */
#include "platform/engine/StoredData.h"

#include "platform/engine/Engine.h"

namespace engine {

std::int32_t StoredData::getInt(std::string_view key, std::int32_t fallback) {
  return Engine::current().store().getInt(key, fallback);
}

void StoredData::setInt(std::string_view key, std::int32_t value) {
  Engine::current().store().setInt(key, value);
}

bool StoredData::hasKey(std::string_view key) {
  return Engine::current().store().hasKey(key);
}

}  // namespace engine
