// The game's word to its page's shell: `Send` calls the shell's
// `Module.stagestrikeStatus(name, detail)` when the shell defined it, and
// does nothing otherwise. The names the game sends: "boot" (the engine
// started), "scene" (a scene loaded; its name), "first-frame" (the first
// frame drawn: the menu's, or the bench's fight's), "demo-done" (the demo's exit code), "saved"
// (writes saved so far, after each finished sync of the save), "bench" (the bench's figures, JSON),
// "stars" (the save's stars per level, JSON, once the save is read), "error" (why the page cannot
// start). Main thread only; the page build only.
#pragma once

#include <string>

namespace engine {

class PageStatus {
 public:
  PageStatus() = delete;
  static void Send(const std::string& name, const std::string& detail = {});
};

}  // namespace engine
