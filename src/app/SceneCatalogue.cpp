#include "app/SceneCatalogue.h"

#include "app/content/InterfaceContent.h"
#include "app/content/LevelContent.h"
#include "app/content/LevelLayouts.h"
#include "core/Levels.h"

namespace game {

void SceneCatalogue::Register(engine::Engine& engine, const std::filesystem::path& levels) {
  engine.scenes().addToBuild("menu", &SceneCatalogue::BuildMenu);
  // Every level file is read here, so a malformed one stops start-up with
  // its message instead of surfacing when the level is first played.
  for (Levels level : kAllLevels) {
    if (auto layout = LevelLayouts::For(level, levels)) {
      engine.scenes().addToBuild(LevelName(level), [layout = *layout](engine::Engine& e) {
        LevelContent::Build(e, layout);
      });
    }
  }
}

void SceneCatalogue::BuildMenu(engine::Engine& engine) {
  // The services first: everything after the locator registers or looks up.
  InterfaceContent::BuildServices(engine);
  InterfaceContent::BuildInterface(engine);
}

}  // namespace game
