// The demo's progress line while a level is fought: the level, its clock,
// the enemies left and the player's health. On a terminal one line is
// rewritten in place, at most ten times a real second; otherwise a line is
// printed every ten seconds of level time. Lives as long as the demo; main
// thread only.
#pragma once

#include <iosfwd>
#include <string>

namespace game {

class GameManager;

class DemoProgressLine {
 public:
  // `live`: rewrite one line in place (a terminal).
  DemoProgressLine(std::ostream& out, bool live);

  // A new fight: its first line is due at once.
  void Restart() { lastGameTime_ = -1.0; }
  // Writes the line for `level`, named `name`, when one is due, or at once
  // when `force`.
  void Update(const GameManager& level, const std::string& name, bool force);
  // Takes a live line off the screen before other output.
  void Clear();

 private:
  std::ostream& out_;
  bool live_;
  double lastGameTime_ = -1.0;
  double lastRealTime_ = 0.0;
  bool shown_ = false;
};

}  // namespace game
