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
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserUrlOpener.h"
#else
#include "platform/desktop/SystemUrlOpener.h"
#endif

namespace client {

namespace {

using Clock = std::chrono::steady_clock;

// The longest stretch of real time one pass of the loop makes up for.
constexpr double kMostCatchUpSeconds = 0.25;

}  // namespace

// Everything a run makes, in the order it is made (and so let go of in the
// other order): the sound outlives the game, whose sources stop their
// sounds as they go.
struct ClientApp::Session {
  Session(std::filesystem::path fontFile, int width, int height, const std::string& viewName)
      : font(std::move(fontFile)),
        window(GlContext::Mode::Window, width, height),
        // A 3D view builds its GL objects, so it comes once the context is current.
        world(WorldLayers::make(viewName)),
        canvas(window),
        audio(ClientAudio::open()) {}

  std::filesystem::path font;
  GlContext window;
  std::unique_ptr<WorldLayer> world;
  GlCanvas canvas;
  std::shared_ptr<ClientAudio> audio;
  std::unique_ptr<game::GameRunner> game;
  std::unique_ptr<GameView> view;
  DesktopControls controls;
  double owed = 0.0;
  Clock::time_point last = Clock::now();
  bool covered = false;
  bool running = true;
  long long frames = 0;
};

ClientApp::ClientApp(game::Settings settings, int width, int height, long long frameLimit,
                     std::string view)
    : settings_(std::move(settings)),
      width_(width),
      height_(height),
      frameLimit_(frameLimit),
      view_(std::move(view)) {}

ClientApp::~ClientApp() = default;

int ClientApp::run(std::ostream& out) {
  open(out);
  while (pass()) {
    const GlContext& window = session_->window;
    if (window.vsync()) continue;
    const double frame = session_->game->engine().config().frameSeconds;
    SDL_Delay(static_cast<Uint32>(std::max(1.0, (frame - session_->owed) * 1000.0)));
  }
  return close(out);
}

void ClientApp::open(std::ostream& out) {
  std::filesystem::path font = TextCache::findFont();
  WorldLayers::check(view_);  // before a window opens
  session_ = std::make_unique<Session>(std::move(font), width_, height_, view_);
  Session& s = *session_;
  // A window keeps the wall clock: the SDKs answer in the player's time.
  s.game = std::make_unique<game::GameRunner>(settings_, game::GameRunner::ServiceClock::Real);
  s.view = std::make_unique<GameView>(s.canvas, s.font, std::move(s.world));
  engine::Engine& host = s.game->engine();
  // A person sits at this window: the store page and the feedback mail go to
  // the platform's own opener (the desktop's, or the browser's for a page).
  // Headless runs only record them.
#ifdef __EMSCRIPTEN__
  host.application().setUrlOpener(std::make_unique<engine::BrowserUrlOpener>());
#else
  host.application().setUrlOpener(std::make_unique<engine::SystemUrlOpener>());
#endif
  if (s.audio) host.audio().setOutput(s.audio);
  if (game::AndroidHost* android = s.game->android()) {
    android->callerIdSdk().setSetupScreens(s.view->sdkScreens().setupScreens());
  }
  out << "Stage Strike: W A S D move, mouse aims, left button fires, R reloads, 1 2 3 weapons, "
         "Esc back\n";
  if (startObserver_) startObserver_(*s.game);
  host.start();
  s.last = Clock::now();
}

int ClientApp::close(std::ostream& out) {
  Session& s = *session_;
  const int errors = s.game->errorCount();
  s.view.reset();  // answers setup screens still open while the SDK is there
  s.game.reset();
  const long long frames = s.frames;
  session_.reset();
  out << "Stage Strike closed after " << frames << " frame(s); " << errors << " error(s) logged\n";
  return errors == 0 ? 0 : 1;
}

long long ClientApp::frames() const {
  return session_ ? session_->frames : 0;
}

bool ClientApp::goesOn() const {
  const Session& s = *session_;
  // A run with a frame limit plays exactly that many frames, however many a
  // slow pass of the loop owes.
  return s.running && !s.game->engine().application().quitRequested() &&
         (frameLimit_ <= 0 || s.frames < frameLimit_);
}

bool ClientApp::takeEvents(Session& s, const ReferenceViewport& viewport, glm::vec2 output) {
  engine::Engine& host = s.game->engine();
  const glm::vec2 pixelsPerPoint = glm::vec2(s.canvas.outputSize()) / glm::max(output, 1.0f);
  const auto tap = [&](glm::vec2 at) { return s.view->tap(*s.game, at * pixelsPerPoint); };
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (s.controls.handle(event, host, viewport, output, tap)) {
      case DesktopControls::Request::Quit:
        open = false;
        break;
      case DesktopControls::Request::Back:
        if (!s.view->sdkScreens().back(*s.game)) host.input().pressBackKey();
        break;
      case DesktopControls::Request::None:
        break;
    }
  }
  return open;
}

bool ClientApp::pass() {
  if (!session_ || !goesOn()) return false;
  Session& s = *session_;
  engine::Engine& host = s.game->engine();
  GameView& view = *s.view;
  // Events come in window points (CSS pixels in a page), which a
  // high-density display draws with more pixels than one each.
  int pointsW = 0;
  int pointsH = 0;
  SDL_GetWindowSize(s.window.window(), &pointsW, &pointsH);
  const ReferenceViewport viewport(pointsW, pointsH);
  const glm::vec2 output(static_cast<float>(pointsW), static_cast<float>(pointsH));
  if (!takeEvents(s, viewport, output)) s.running = false;

  // While an SDK screen covers the game, the game gets no held controls.
  const bool coveredNow = view.sdkScreens().covering(*s.game);
  if (coveredNow && !s.covered) s.controls.releaseAll(host.input());
  s.covered = coveredNow;

  // The 3D view takes the mouse while a level is played with nothing over
  // it, and gives it back for every panel, pop-up, SDK screen and menu.
  s.controls.look(view.world(), host, s.covered);
  s.controls.frameSticks(host, view.world());

  const double frame = host.config().frameSeconds;
  const Clock::time_point now = Clock::now();
  s.owed =
      std::min(s.owed + std::chrono::duration<double>(now - s.last).count(), kMostCatchUpSeconds);
  s.last = now;
  while (s.owed >= frame && goesOn()) {
    s.controls.apply(host.input(), view.world(), viewport, s.covered);
    host.tick();
    ++s.frames;
    if (frameObserver_) frameObserver_(*s.game);
    s.owed -= frame;
  }

  view.draw(*s.game);
  s.window.present();
  return goesOn();
}

}  // namespace client
