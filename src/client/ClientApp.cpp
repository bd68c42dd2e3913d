#include "client/ClientApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <glm/common.hpp>
#include <memory>
#include <ostream>

#include "client/ClientAudio.h"
#include "client/DesktopControls.h"
#include "client/GameView.h"
#include "client/GlCanvas.h"
#include "client/GlContext.h"
#include "client/ReferenceViewport.h"
#include "client/TextCache.h"
#include "client/WorldLayers.h"
#include "game/AndroidHost.h"
#include "game/GameRunner.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/desktop/SystemUrlOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace client {

namespace {

using Clock = std::chrono::steady_clock;

// The longest stretch of real time one pass of the loop makes up for.
constexpr double kMostCatchUpSeconds = 0.25;

}  // namespace

ClientApp::ClientApp(game::Settings settings, int width, int height, long long frameLimit,
                     std::string view)
    : settings_(std::move(settings)),
      width_(width),
      height_(height),
      frameLimit_(frameLimit),
      view_(std::move(view)) {}

int ClientApp::run(std::ostream& out) {
  const std::filesystem::path font = TextCache::findFont();
  WorldLayers::check(view_);  // before a window opens
  GlContext window(GlContext::Mode::Window, width_, height_);
  // A 3D view builds its GL objects, so it comes once the context is current.
  std::unique_ptr<WorldLayer> world = WorldLayers::make(view_);
  GlCanvas canvas(window);
  // The sound outlives the game: sources stop their sounds as they go.
  const std::shared_ptr<ClientAudio> audio = ClientAudio::open();
  // A window keeps the wall clock: the SDKs answer in the player's time.
  auto game = std::make_unique<game::GameRunner>(settings_, game::GameRunner::ServiceClock::Real);
  auto view = std::make_unique<GameView>(canvas, font, std::move(world));
  engine::Engine& host = game->engine();
#ifndef __EMSCRIPTEN__
  // A person sits at this window: the store page and the feedback mail go to
  // the desktop's own opener. Headless runs only record them. (In the
  // browser, the page's entry hands them to the browser.)
  host.application().setUrlOpener(std::make_unique<engine::SystemUrlOpener>());
#endif
  if (audio) host.audio().setOutput(audio);
  if (game::AndroidHost* android = game->android()) {
    android->callerIdSdk().setSetupScreens(view->sdkScreens().setupScreens());
  }
  out << "Stage Strike: W A S D move, mouse aims, left button fires, R reloads, 1 2 3 weapons, "
         "Esc back\n";
  host.start();
  const long long frames = play(window, canvas, *view, *game);

  const int errors = game->errorCount();
  view.reset();  // answers setup screens still open while the SDK is there
  game.reset();
  out << "Stage Strike closed after " << frames << " frame(s); " << errors << " error(s) logged\n";
  return errors == 0 ? 0 : 1;
}

long long ClientApp::play(GlContext& window, GlCanvas& canvas, GameView& view,
                          game::GameRunner& game) {
  engine::Engine& host = game.engine();
  DesktopControls controls;
  const double frame = host.config().frameSeconds;
  double owed = 0.0;
  Clock::time_point last = Clock::now();
  bool covered = false;
  bool running = true;
  long long frames = 0;
  // A run with a frame limit plays exactly that many frames, however many a
  // slow pass of the loop owes.
  const auto framesLeft = [&] { return frameLimit_ <= 0 || frames < frameLimit_; };
  while (running && !host.application().quitRequested() && framesLeft()) {
    // Events come in window points, which a high-density display draws
    // with more pixels than one each.
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSize(window.window(), &pointsW, &pointsH);
    const ReferenceViewport viewport(pointsW, pointsH);
    const glm::vec2 output(static_cast<float>(pointsW), static_cast<float>(pointsH));
    const glm::vec2 pixelsPerPoint = glm::vec2(canvas.outputSize()) / glm::max(output, 1.0f);
    const auto tap = [&](glm::vec2 at) { return view.tap(game, at * pixelsPerPoint); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (controls.handle(event, host, viewport, output, tap)) {
        case DesktopControls::Request::Quit:
          running = false;
          break;
        case DesktopControls::Request::Back:
          if (!view.sdkScreens().back(game)) host.input().pressBackKey();
          break;
        case DesktopControls::Request::None:
          break;
      }
    }

    // While an SDK screen covers the game, the game gets no held controls.
    const bool coveredNow = view.sdkScreens().covering(game);
    if (coveredNow && !covered) controls.releaseAll(host.input());
    covered = coveredNow;

    // The 3D view takes the mouse while a level is played with nothing over
    // it, and gives it back for every panel, pop-up, SDK screen and menu.
    controls.look(view.world(), host, covered);

    const Clock::time_point now = Clock::now();
    owed = std::min(owed + std::chrono::duration<double>(now - last).count(), kMostCatchUpSeconds);
    last = now;
    while (running && owed >= frame && framesLeft() && !host.application().quitRequested()) {
      controls.apply(host.input(), view.world(), viewport, covered);
      host.tick();
      ++frames;
      if (frameObserver_) frameObserver_(game);
      owed -= frame;
    }

    view.draw(game);
    window.present();
    if (!window.vsync()) SDL_Delay(static_cast<Uint32>(std::max(1.0, (frame - owed) * 1000.0)));
  }
  return frames;
}

}  // namespace client
