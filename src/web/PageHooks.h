// What the page hangs on a game once it is made, before it starts: a
// "scene" status at each scene load (the scene's name), the analytics events
// echoed on the page's console as well as kept in the event log, and the
// "stars" status with the save's stars per level, as JSON
// ({"Level1":3,"Level2":0,...}, every level), once the save has been read,
// and then the "boot" status: the engine starts (its first scene, the
// menu, loads next).
// Main thread only.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class IntStore;
}
namespace game {
class GameRunner;
}

namespace web {

class PageHooks {
 public:
  // Sends a status to the page's shell.
  using Status = std::function<void(const std::string& name, const std::string& detail)>;

  PageHooks() = delete;

  // For the life of `game`.
  static void Attach(game::GameRunner& game, const Status& status, std::ostream& console);
  static std::string StarsJson(const engine::IntStore& store);
};

}  // namespace web
