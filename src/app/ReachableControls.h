// Which buttons and toggles a player can actually tap: shown (active in the
// hierarchy), enabled and interactable, and found topmost by the interface
// hit test at the centre of their rectangle (the control itself or something
// inside it), so a control under a panel does not count. Stateless; reads
// the engine's objects on the main thread.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class ReachableControls {
 public:
  ReachableControls() = delete;

  struct Control {
    engine::GameObject* object = nullptr;
    std::string path;  // its stable path (ObjectPaths)
  };

  // Every reachable control with a path that leads back to it: the buttons
  // in creation order, then the toggles.
  static std::vector<Control> Find(engine::Engine& engine);
  // "" when `object` carries a button or toggle a player can tap now, else
  // why not.
  static std::string WhyNot(engine::Engine& engine, engine::GameObject& object);
};

}  // namespace game
