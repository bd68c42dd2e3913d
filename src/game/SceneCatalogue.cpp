#include "game/SceneCatalogue.h"

#include "core/Levels.h"
#include "game/content/InterfaceContent.h"
#include "game/content/LevelContent.h"
#include "game/content/LevelLayouts.h"
#include "game/content/LevelSelectContent.h"
#include "game/content/TutorialContent.h"
#include "platform/engine/Engine.h"

namespace game {

void SceneCatalogue::Register(engine::Engine& engine, const std::filesystem::path& levels) {
  engine.scenes().addToBuild("menu", &SceneCatalogue::BuildMenu);
  engine.scenes().addToBuild("Lvl_Select", &LevelSelectContent::Build);
  engine.scenes().addToBuild("Tutorial", &TutorialContent::Build);
  // The levels last and in play order: the next build index is the next
  // level, and the last level's complete panel offers no next one.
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
