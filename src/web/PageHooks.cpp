/*
 * Connects a game to the page's shell and console by a scene callback, an installed analytics
 * service and two statuses sent at once, "stars" before "boot".
 */
#include "web/PageHooks.h"

#include <memory>

#include "core/Levels.h"
#include "core/StoredKeys.h"
#include "game/GameRunner.h"
#include "platform/analytics/EventLogAnalytics.h"
#include "platform/engine/Engine.h"
#include "web/ConsoleAnalytics.h"

namespace web {

// The scene callback holds its own copy of `status`, but the analytics service keeps a reference
// to `console`, which must therefore outlive it.
void PageHooks::Attach(game::GameRunner& game, const Status& status, std::ostream& console) {
  engine::Engine& host = game.engine();
  // Keyed by the game, which the list does not outlive.
  host.scenes().sceneLoaded().add(engine::Callback<engine::Scene, engine::LoadMode>(
      &game, "page status",
      [status](const engine::Scene& scene, engine::LoadMode) { status("scene", scene.name); }));
  analytics::AnalyticsService::install(std::make_shared<ConsoleAnalytics>(
      std::make_shared<analytics::EventLogAnalytics>(game.settings().ResolvedEventLog().string()),
      console));
  status("stars", StarsJson(host.store()));
  status("boot", "");
}

std::string PageHooks::StarsJson(const engine::IntStore& store) {
  std::string json = "{";
  for (const game::Levels level : game::kAllLevels) {
    const game::StoredKey key = game::StoredKeys::LevelStars(level);
    // A length over 1 means an entry already follows the brace, so a comma leads each entry but
    // the first.
    json += (json.size() > 1 ? ",\"" : "\"") + std::string(key.name()) +
            "\":" + std::to_string(store.getInt(key.name(), key.fallback()));
  }
  return json + "}";
}

}  // namespace web
