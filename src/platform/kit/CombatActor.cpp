/*
 * Keeps one list of living actors per engine and a cached list of the players among them. Joining,
 * leaving and purging raise a version number, which the player search compares along with the
 * frame number before it reuses its cache. Both getters return references to the shared vectors,
 * so a caller must expect them to change when an actor joins or leaves.
 */
#include "platform/kit/CombatActor.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/WorldLocal.h"
#include "platform/kit/CharacterDriver.h"

namespace kit {

namespace {

// The actors of one game (one per engine), and its players among them.
struct GameActors {
  std::vector<engine::Ref<CombatActor>> list;
  std::uint64_t version = 0;  // bumped whenever the list of actors changes
  std::vector<engine::Ref<CombatActor>> players;
  std::uint64_t playersVersion = 0;
  // Starts at -1 so that the first search builds the list, although both versions start equal at
  // 0.
  long long playersFrame = -1;
};

GameActors& gameActors() {
  static engine::WorldLocal<GameActors> actors;
  return actors.get();
}

std::vector<engine::Ref<CombatActor>>& actorList() {
  return gameActors().list;
}

std::uint64_t& listVersion() {
  return gameActors().version;
}

void purge(std::vector<engine::Ref<CombatActor>>& list) {
  // The number of erased entries is the condition, so a purge that removes nothing keeps the
  // players' cache valid.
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
  GameActors& game = gameActors();
  const long long frame = engine::Engine::current().time().frameCount();
  if (game.playersVersion == game.version && game.playersFrame == frame && frame >= 0) {
    return game.players;
  }
  std::vector<engine::Ref<CombatActor>>& list = game.players;
  list.clear();
  for (const engine::Ref<CombatActor>& actor : actors()) {
    const engine::Ref<CharacterDriver> driver = actor->getComponent<CharacterDriver>();
    if (driver && driver->isPlayer) list.push_back(actor);
  }
  // Copied after the loop because the purge inside actors() may raise the version; an earlier copy
  // would force another rebuild in the same frame.
  game.playersVersion = game.version;
  game.playersFrame = frame;
  return list;
}

void CombatActor::onEnabled() {
  // An actor marked dead stays out when enabled again, until it is revived.
  if (isAlive) join();
}

void CombatActor::onDestroyed() {
  leave();
}

void CombatActor::join() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  purge(list);
  const engine::Ref<CombatActor> self(this);
  // Enabling and reviving can both lead here, so the search keeps an actor from being listed
  // twice.
  if (std::find(list.begin(), list.end(), self) == list.end()) {
    list.push_back(self);
    ++listVersion();
  }
}

void CombatActor::leave() {
  std::vector<engine::Ref<CombatActor>>& list = actorList();
  const engine::Ref<CombatActor> self(this);
  if (std::erase(list, self)) ++listVersion();
  purge(list);
}

}  // namespace kit
