#include "web/PageBench.h"

#include <GLES3/gl3.h>

#include <array>
#include <chrono>
#include <sstream>

#include "client/GlContext.h"
#include "client/WorldLayer.h"
#include "client/WorldLayers.h"
#include "platform/engine/Engine.h"
#include "tools/HeadlessRunner.h"

namespace web {

namespace {

// The interface's reference canvas, which the layers follow the player on.
constexpr glm::vec2 kCanvas(1920.0f, 1080.0f);

}  // namespace

PageBench::PageBench(game::Settings settings, game::Levels level, const std::string& view,
                     client::GlContext& gl, int warmUp, int frames)
    : gl_(gl), times_(warmUp, frames) {
  client::WorldLayers::check(view);
  runner_ = std::make_unique<game::HeadlessRunner>(std::move(settings));
  std::ostringstream report;
  runner_->RunHeadless(30, report);
  runner_->engine().scenes().load(game::LevelName(level));
  world_ = client::WorldLayers::make(view);
}

PageBench::~PageBench() = default;

bool PageBench::frame() {
  if (times_.done()) return false;
  engine::Engine& host = runner_->engine();
  bot_.Steer(host);
  host.tick();
  int width = 0;
  int height = 0;
  gl_.drawableSize(width, height);
  const auto start = std::chrono::steady_clock::now();
  world_->follow(host, kCanvas);
  world_->drawGl(host, {width, height});
  // A browser's glFinish returns before the GL work is done; reading a
  // pixel back waits for it there, as glFinish does on the desktop.
  glFinish();
  std::array<GLubyte, 4> pixel{};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  times_.add(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  return !times_.done();
}

int PageBench::errorCount() const {
  return runner_->errorCount();
}

}  // namespace web
