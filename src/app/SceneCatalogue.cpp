#include "app/SceneCatalogue.h"

#include "core/Locator.h"

namespace game {

void SceneCatalogue::Register(engine::Engine& engine) {
  engine.scenes().addToBuild("menu", &SceneCatalogue::BuildMenu);
}

void SceneCatalogue::BuildMenu(engine::Engine& engine) {
  // The locator comes first: everything after it registers or looks up.
  engine::Ref<engine::GameObject> services = engine.createObject("Services");
  services->addComponent<Locator>();
}

}  // namespace game
