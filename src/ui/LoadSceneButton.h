// The level select screen's controller: scene loads from its buttons, the two
// pages of six levels, and the back key (closes the grenade offer, then the
// weapons panel, then returns to "menu"). Lives with the level select scene.
// Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class LoadSceneButton final : public engine::Component {
 public:
  LoadSceneButton() = default;
  LoadSceneButton(const LoadSceneButton&) = default;

  engine::Ref<engine::GameObject> loading;             // shown before a load
  engine::Ref<engine::GameObject> weaponPowerupPopup;  // weapons and power-ups
  engine::Ref<engine::GameObject> grenadePopup;        // grenade offer
  engine::Ref<engine::GameObject> first6Levels;        // levels 1 to 6
  engine::Ref<engine::GameObject> second6Levels;       // levels 7 to 12
  engine::Ref<engine::GameObject> arrow1;              // shown with the first page
  engine::Ref<engine::GameObject> arrow2;              // shown with the second page

  // Loads the named scene synchronously, showing nothing first.
  void LoadScene(std::string_view _name);
  // Shows the loading panel, then loads the named scene synchronously; without
  // a loading panel logs a warning and loads nothing.
  void LoadSceneWithLoader(std::string_view _name);
  void EnableFirst6Levels();
  void EnableSecond6Levels();

 protected:
  void onFrame() override;
};

}  // namespace game
