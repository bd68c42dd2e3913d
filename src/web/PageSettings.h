// The settings a page plays with: the shipped settings file (preloaded with
// the page's data), with the query's settings keys laid over it and checked
// by the settings' own reader (a bad one stops the page with the same clear
// error a bad settings file gives), on the web platform, with the save in
// the page's lasting folder (IndexedDB's) and the analytics event log in the
// page's scratch folder, which lives as long as the page. A key the query
// sets itself (game.platform, game.save_file, log.analytics_events) is
// kept as the query says. Main thread only.
#pragma once

#include <filesystem>

#include "game/Settings.h"
#include "web/PageQuery.h"

namespace web {

class PageSettings {
 public:
  struct Places {
    std::filesystem::path settingsFile;  // the shipped settings
    std::filesystem::path saveDir;       // kept across visits
    std::filesystem::path scratchDir;    // the page's own, in memory
  };

  PageSettings() = delete;

  // Writes the shipped settings with the query's keys to the scratch folder
  // and returns the file (the demo starts from it). Throws
  // std::invalid_argument naming the key for a bad one.
  static std::filesystem::path Write(const PageQuery::Request& request, const Places& places);
  // The settings the game or the bench plays with.
  static game::Settings Build(const PageQuery::Request& request, const Places& places);
};

}  // namespace web
