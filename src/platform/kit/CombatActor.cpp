#include "platform/kit/CombatActor.h"

#include <algorithm>

namespace kit {

namespace {

// Every engine's actors share one list, as the kit's AI has always seen them;
// actors of a destroyed engine report absent and are purged.
std::vector<engine::Ref<CombatActor>>& actorList() {
  static std::vector<engine::Ref<CombatActor>> list;
  return list;
}

void purge(std::vector<engine::Ref<CombatActor>>& list) {
  std::erase_if(list, [](const engine::Ref<CombatActor>& actor) { return !actor.exists(); });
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

void CombatActor::onEnabled() {
  if (isAlive) join();
}

void CombatActor::onDestroyed() {
  leave();
}

void CombatActor::join() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  purge(list);
  const engine::Ref<CombatActor> self(this);
  if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
}

void CombatActor::leave() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  const engine::Ref<CombatActor> self(this);
  std::erase(list, self);
  purge(list);
}

}  // namespace kit
