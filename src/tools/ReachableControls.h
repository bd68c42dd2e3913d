// Which buttons and toggles a player can actually tap: shown (active in the
// hierarchy), enabled and interactable, and the control that a tap at the
// centre of their rectangle goes to (the host's own choice for a tap,
// InterfacePicker::controlOf: the topmost object there is the control itself
// or lies inside it), so a control under a panel does not count. Stateless;
// reads the engine's objects on the main thread.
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
