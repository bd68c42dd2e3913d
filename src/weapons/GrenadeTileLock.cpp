/*
 * Mirrors a stored flag onto the lock, switching it only on a mismatch.
 */
#include "weapons/GrenadeTileLock.h"

#include "core/StoredKeys.h"

namespace game {

void GrenadeTileLock::Follow() {
  const bool earned = StoredKeys::GrenadeEnabled.Read() == 1;
  if (lock->activeSelf() == earned) lock->setActive(!earned);
}

}  // namespace game
