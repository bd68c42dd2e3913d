// The bench page: the game booted headless as the page boots it, a level
// fought by the headless bot, drawn in a world layer (the 3D view by
// default) at the GL surface's size. One `frame` is one game frame and its
// picture; only the picture is timed, the GL work included (a pixel read
// back inside the timing, which waits for the GL work in a browser too), as
// the desktop's 3D-view benchmark times it with glFinish, and after a
// warm-up a fixed number of them is kept. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/Levels.h"
#include "game/Settings.h"
#include "tools/HeadlessBot.h"
#include "web/FrameTimes.h"

namespace client {
class GlContext;
class WorldLayer;
}  // namespace client
namespace game {
class HeadlessRunner;
}

namespace web {

class PageBench {
 public:
  // Frames before the timing starts, and frames timed, by default: two
  // seconds of fight, then five.
  static constexpr int kWarmUpFrames = 120;
  static constexpr int kTimedFrames = 300;

  // Boots the game with `settings` and loads `level`; `view` names the
  // world layer (empty: the default). Throws std::invalid_argument for a
  // view of no known name.
  PageBench(game::Settings settings, game::Levels level, const std::string& view,
            client::GlContext& gl, int warmUp = kWarmUpFrames, int frames = kTimedFrames);
  ~PageBench();
  PageBench(const PageBench&) = delete;
  PageBench& operator=(const PageBench&) = delete;

  // One game frame and its timed picture; false once the figures are
  // complete (and nothing more is played).
  bool frame();
  const FrameTimes& times() const { return times_; }
  // Errors the game logged so far.
  int errorCount() const;

 private:
  client::GlContext& gl_;
  std::unique_ptr<game::HeadlessRunner> runner_;
  game::HeadlessBot bot_;
  std::unique_ptr<client::WorldLayer> world_;
  FrameTimes times_;
};

}  // namespace web
