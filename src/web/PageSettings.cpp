/*
 * Lays the query's settings over the shipped file, writes the result to the scratch folder and
 * loads it from there. `Build` then sets the page's own platform, save and event log paths, except
 * where the query chose them.
 */
#include "web/PageSettings.h"

#include <algorithm>
#include <stdexcept>

#include "tools/ScenarioSettings.h"

namespace web {

namespace {

bool Chose(const PageQuery::Request& request, std::string_view key) {
  return std::any_of(request.settings.begin(), request.settings.end(),
                     [&](const auto& setting) { return setting.first == key; });
}

}  // namespace

std::filesystem::path PageSettings::Write(const PageQuery::Request& request, const Places& places) {
  std::filesystem::create_directories(places.scratchDir);
  game::ScenarioSettings settings(places.settingsFile);
  const std::filesystem::path probe = places.scratchDir / "probe.toml";
  for (const auto& [key, value] : request.settings) {
    // `Set` answers with the reason for a refusal, or an empty string once the value is taken; the
    // first refusal stops the write.
    const std::string refused = settings.Set(0, key, {value, false}, probe);
    if (!refused.empty()) throw std::invalid_argument("the page's query: " + refused);
  }
  const std::filesystem::path file = places.scratchDir / "settings.toml";
  settings.Write(file);
  return file;
}

game::Settings PageSettings::Build(const PageQuery::Request& request, const Places& places) {
  game::Settings settings = game::Settings::Load(Write(request, places));
  // The test looks at the query alone, so for these three keys a value from the shipped file gives
  // way to the page's.
  if (!Chose(request, "game.platform")) settings.engine.platform = engine::RuntimePlatform::Web;
  if (!Chose(request, "game.save_file")) settings.saveFile = places.saveDir / "player.db";
  if (!Chose(request, "log.analytics_events")) {
    settings.eventLog = places.scratchDir / "events.jsonl";
  }
  // Replaces any loaded seed, with 1 if the query gave none.
  if (request.run == PageQuery::Run::Bench) settings.engine.randomSeed = request.seed;
  return settings;
}

}  // namespace web
