/*
 * Formats the state of the running fight and decides when it is due on the stream. A live line is
 * paced by the real clock and printed lines by the level's timer, so a fight that runs faster than
 * real time does not flood either output.
 */
#include "tools/DemoProgressLine.h"

#include <fmt/format.h>
#include <chrono>
#include <ostream>

#include "core/Locator.h"
#include "level/GameManager.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"

namespace game {

namespace {

// The live line is rewritten at most this often (real seconds); without a
// terminal a line is printed every this many seconds of level time.
constexpr double kLiveLineSeconds = 0.1;
constexpr double kProgressLineSeconds = 10.0;

}  // namespace

DemoProgressLine::DemoProgressLine(std::ostream& out, bool live) : out_(out), live_(live) {}

void DemoProgressLine::Update(const GameManager& level, const std::string& name, bool force) {
  const double gameTime = level.timer;
  const double realTime =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (live_) {
    if (!force && realTime - lastRealTime_ < kLiveLineSeconds) return;
  } else if (!force && gameTime - lastGameTime_ < kProgressLineSeconds) {
    return;
  }
  lastRealTime_ = realTime;
  lastGameTime_ = gameTime;
  // Stays 0 when no player or no health component is found, so the line can still be printed.
  float health = 0.0f;
  if (engine::Ref<kit::CharacterDriver> player = Locator::Get<kit::CharacterDriver>()) {
    if (auto vitality = player->gameObject().getComponent<kit::CharacterVitality>()) {
      health = vitality->health;
    }
  }
  const std::string line = fmt::format("{:<8} {:6.1f} s   enemies left {:2}   health {:3.0f}", name,
                                       gameTime, level.enemyCount, health);
  if (live_) {
    // The carriage return and the erase code wipe the old line first, so a shorter text leaves no
    // tail behind.
    out_ << "\r\033[K" << line << std::flush;
    shown_ = true;
  } else {
    out_ << "  .. " << line << "\n";
  }
}

void DemoProgressLine::Clear() {
  // Writes no control codes unless a live line is standing.
  if (!shown_) return;
  out_ << "\r\033[K" << std::flush;
  shown_ = false;
}

}  // namespace game
