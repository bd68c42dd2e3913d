/*
 * Opens the window, sound, game and view, then turns elapsed real time into engine frames of fixed
 * length. Each pass handles the waiting events, adds the time since the last pass to `owed`, ticks
 * while a whole frame is owed and draws once, so a picture may follow no tick or several. At the
 * end the view goes before the game, and the game before the sound and the window, because each
 * may still use what was made before it.
 */
#include "client/ClientApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/AndroidHost.h"
#include "app/GameRunner.h"
#include "client/ClientAudio.h"
#include "client/DesktopControls.h"
#include "client/GameView.h"
#include "client/ReferenceViewport.h"
#include "client/TextCache.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UrlOpener.h"
#include "platform/kit/CharacterDriver.h"

namespace client {

namespace {

using Clock = std::chrono::steady_clock;

// The longest stretch of real time one pass of the loop makes up for.
constexpr double kMostCatchUpSeconds = 0.25;

// SDL's video subsystem, a window and its renderer, released in order.
class Window {
 public:
  Window(int width, int height) {
    // Leaves SIGINT and SIGTERM with their usual effect instead of letting SDL turn them into quit
    // events. The hint has to be set before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    window_ = SDL_CreateWindow("Stage Strike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      // Copied first, because the cleanup calls may replace SDL's error text. The destructor does
      // not run when a constructor throws, so each failure path undoes the earlier steps itself.
      const std::string why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error("cannot open a window: " + why);
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is the fallback when no accelerated one with vsync can be made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      const std::string why = SDL_GetError();
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error("cannot draw in the window: " + why);
    }
    // Asks the renderer that was really made, since vsync is not certain to be granted. A failed
    // query counts as no vsync, and the loop then paces itself.
    SDL_RendererInfo info;
    vsync_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  ~Window() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
};

// The living player's driver, or null.
kit::CharacterDriver* Player(engine::Engine& engine) {
  // Meant for immediate use: `run` looks the player up again before each tick, because a tick may
  // end that life or replace the object.
  for (const engine::Ref<kit::CharacterDriver>& driver :
       engine.findObjectsOfType<kit::CharacterDriver>()) {
    if (driver->isPlayer && driver->isAlive) return driver.tryGet();
  }
  return nullptr;
}

}  // namespace

ClientApp::ClientApp(game::Settings settings, int width, int height, long long frameLimit)
    : settings_(std::move(settings)), width_(width), height_(height), frameLimit_(frameLimit) {}

int ClientApp::run(std::ostream& out) {
  const std::filesystem::path font = TextCache::findFont();
  Window window(width_, height_);
  // The sound outlives the game: sources stop their sounds as they go.
  const std::shared_ptr<ClientAudio> audio = ClientAudio::open();
  // A window keeps the wall clock: the SDKs answer in the player's time.
  auto game = std::make_unique<game::GameRunner>(settings_, game::GameRunner::ServiceClock::Real);
  auto view = std::make_unique<GameView>(window.renderer(), font);
  engine::Engine& host = game->engine();
  // A person sits at this window: the store page and the feedback mail go to
  // the desktop's own opener. Headless runs only record them.
  host.application().setUrlOpener(std::make_unique<engine::SystemUrlOpener>());
  if (audio) host.audio().setOutput(audio);
  if (game::AndroidHost* android = game->android()) {
    android->callerIdSdk().setSetupScreens(view->sdkScreens().setupScreens());
  }
  out << "Stage Strike: W A S D move, mouse aims, left button fires, R reloads, 1 2 3 weapons, "
         "Esc back\n";
  // The opener, the sound output and the setup screens are attached before this, so they are in
  // place for whatever the game does while starting.
  host.start();

  DesktopControls controls;
  const double frame = host.config().frameSeconds;
  double owed = 0.0;
  Clock::time_point last = Clock::now();
  bool covered = false;
  bool running = true;
  long long frames = 0;
  while (running && !host.application().quitRequested() &&
         (frameLimit_ <= 0 || frames < frameLimit_)) {
    // Taken once per pass, so the pointer and the player's position are converted with the same
    // mapping; a resize handled below counts from the next pass.
    const ReferenceViewport viewport = view->viewport();
    int outW = 0;
    int outH = 0;
    // The size in pixels, needed because SDL gives finger positions as fractions of the window.
    SDL_GetRendererOutputSize(window.renderer(), &outW, &outH);
    const glm::vec2 output(static_cast<float>(outW), static_cast<float>(outH));
    const auto tap = [&](glm::vec2 at) { return view->tap(*game, at); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (controls.handle(event, host, viewport, output, tap)) {
        case DesktopControls::Request::Quit:
          running = false;
          break;
        case DesktopControls::Request::Back:
          // An SDK screen gets the request first; the game sees a back key only when `back`
          // returns false.
          if (!view->sdkScreens().back(*game)) host.input().pressBackKey();
          break;
        case DesktopControls::Request::None:
          break;
      }
    }

    // While an SDK screen covers the game, the game gets no held controls.
    const bool coveredNow = view->sdkScreens().covering(*game);
    // Done once, on the pass where the cover appears. While it stays, the ticks below pass no
    // player, which keeps the aim at zero and "Fire" up.
    if (coveredNow && !covered) controls.releaseAll(host.input());
    covered = coveredNow;

    const Clock::time_point now = Clock::now();
    // The cap drops the rest of a long stall instead of replaying it. With frames of 0.02 s, a
    // pause of 3 s leaves 0.25 s owed: 12 ticks and 0.01 s carried over. Without it, slow ticks
    // could add debt faster than they pay it off.
    owed = std::min(owed + std::chrono::duration<double>(now - last).count(), kMostCatchUpSeconds);
    last = now;
    while (owed >= frame) {
      std::optional<glm::vec2> player;
      if (kit::CharacterDriver* driver = Player(host); driver && !covered) {
        // From the world through the reference canvas to output pixels, the space in which
        // `DesktopControls` keeps the mouse pointer. Computed for each tick, as the player moves
        // between them.
        player = viewport.toOutput(view->scene().toReference(driver->transform().position()));
      }
      // Before the tick, so that this frame already reads the current axes and buttons.
      controls.apply(host.input(), player);
      host.tick();
      ++frames;
      if (frameObserver_) frameObserver_(*game);
      // Subtracting instead of clearing keeps the remainder, so the game's speed does not depend
      // on the display's rate.
      owed -= frame;
    }

    view->draw(*game);
    SDL_RenderPresent(window.renderer());
    // With vsync the present call does the waiting. Otherwise this sleeps until the next frame is
    // due: 0.02 s frames with 0.005 s owed give about 15 ms. The minimum of 1 ms keeps the loop
    // from spinning.
    if (!window.vsync()) SDL_Delay(static_cast<Uint32>(std::max(1.0, (frame - owed) * 1000.0)));
  }

  // Read now, because the game is gone by the time the result is printed.
  const int errors = game->errorCount();
  view.reset();  // answers setup screens still open while the SDK is there
  game.reset();
  out << "Stage Strike closed after " << frames << " frame(s); " << errors << " error(s) logged\n";
  return errors == 0 ? 0 : 1;
}

}  // namespace client
