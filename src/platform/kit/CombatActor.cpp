/*
 * Keeps one list of actors shared by all engines and derives a cached list of players from it.
 * Joining, leaving and purging raise a version number, which `players` compares with the one it
 * built from. Both lists are returned by reference to shared storage, so later changes show
 * through to a caller still holding one.
 */
#include "platform/kit/CombatActor.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"

namespace kit {

namespace {

// Every engine's actors share one list, as the kit's AI has always seen them;
// actors of a destroyed engine report absent and are purged.
std::vector<engine::Ref<CombatActor>>& actorList() {
  static std::vector<engine::Ref<CombatActor>> list;
  return list;
}

// Bumped whenever the list of actors changes.
std::uint64_t& listVersion() {
  static std::uint64_t version = 0;
  return version;
}

void purge(std::vector<engine::Ref<CombatActor>>& list) {
  if (std::erase_if(list, [](const engine::Ref<CombatActor>& actor) { return !actor.exists(); })) {
    ++listVersion();
  }
}

}  // namespace

void CombatActor::revive() {
  isAlive = true;
  join();
}

void CombatActor::markDead() {
  isAlive = false;
  leave();
}

const std::vector<engine::Ref<CombatActor>>& CombatActor::actors() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  purge(list);
  return list;
}

const std::vector<engine::Ref<CombatActor>>& CombatActor::players() {
  static std::vector<engine::Ref<CombatActor>> list;
  static std::uint64_t builtVersion = 0;
  static long long builtFrame = -1;
  static const engine::Engine* builtFor = nullptr;
  engine::Engine* host = engine::Engine::hasCurrent() ? &engine::Engine::current() : nullptr;
  const long long frame = host ? host->time().frameCount() : -1;
  // Without a current engine the frame is -1, so the list is rebuilt on every call.
  if (builtFor == host && builtVersion == listVersion() && builtFrame == frame && frame >= 0) {
    return list;
  }
  list.clear();
  for (const engine::Ref<CombatActor>& actor : actors()) {
    const engine::Ref<CharacterDriver> driver = actor->getComponent<CharacterDriver>();
    if (driver && driver->isPlayer) list.push_back(actor);
  }
  builtFor = host;
  // Read after the loop because `actors()` may purge and raise the version; a number taken earlier
  // would force a needless rebuild.
  builtVersion = listVersion();
  builtFrame = frame;
  return list;
}

void CombatActor::onEnabled() {
  // An actor marked dead stays out when enabled again, until `revive`.
  if (isAlive) join();
}

void CombatActor::onDestroyed() {
  leave();
}

void CombatActor::join() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  purge(list);
  const engine::Ref<CombatActor> self(this);
  // Disabling does not remove an actor, so one enabled again may still be listed; it then keeps
  // its place and the version stands.
  if (std::find(list.begin(), list.end(), self) == list.end()) {
    list.push_back(self);
    ++listVersion();
  }
}

void CombatActor::leave() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  const engine::Ref<CombatActor> self(this);
  // Can run twice for one actor, at death and at destruction; the second finds nothing to erase.
  if (std::erase(list, self)) ++listVersion();
  purge(list);
}

}  // namespace kit
