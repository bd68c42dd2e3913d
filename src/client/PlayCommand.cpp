/*
 * Runs the game in one of two ways: through the windowed app, or by playing a scenario script
 * against a software renderer in memory. A script file in the options decides which. In the
 * scripted run, the scenario runner calls back whenever a picture is wanted, and the callback
 * draws the current game and saves the pixels. Objects are declared so that whatever is borrowed
 * outlives its borrower.
 */
#include "client/PlayCommand.h"

#include <SDL.h>

#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/Settings.h"
#include "client/ClientApp.h"
#include "client/GameView.h"
#include "client/ScreenshotWriter.h"
#include "client/TextCache.h"
#include "platform/engine/Log.h"

namespace client {

namespace {

// The console log for the length of a run.
class ConsoleLog {
 public:
  explicit ConsoleLog(bool quiet)
      : sink_(std::make_shared<engine::ConsoleLogSink>(
            stdout, quiet ? engine::LogLevel::Error : engine::LogLevel::Info)) {
    // The same shared pointer is kept for the destructor, which needs it to take exactly this sink
    // out again.
    engine::Log::addSink(sink_);
  }
  ~ConsoleLog() { engine::Log::removeSink(sink_); }
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

 private:
  std::shared_ptr<engine::ConsoleLogSink> sink_;
};

// A picture in memory with a software renderer on it: no display, no GL.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
      throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      // A constructor that throws gets no destructor call, so the surface must be freed here.
      SDL_FreeSurface(surface_);
      throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
    }
  }
  ~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

int PlayCommand::Run(const Options& options, std::ostream& out) {
  if (!options.scriptFile.empty()) return RunScript(options, out);
  game::Settings settings = game::Settings::Load(options.settingsFile);
  // Command line paths replace the loaded settings only when given.
  if (!options.saveFile.empty()) settings.saveFile = options.saveFile;
  if (!options.levelsDir.empty()) settings.levelsDir = options.levelsDir;
  const ConsoleLog log(options.quiet);
  ClientApp app(std::move(settings), options.width, options.height);
  return app.run(out);
}

int PlayCommand::RunScript(const Options& options, std::ostream& out) {
  const game::ScenarioScript script = game::ScenarioScript::Load(options.scriptFile);
  // SDL would otherwise turn an interrupt signal into a quit event; with the hint, Ctrl+C keeps
  // its usual effect.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const OffscreenTarget target(options.width, options.height);
  GameView view(target.renderer(), TextCache::findFont());
  const ConsoleLog log(options.quiet);
  // Declared outside the block so the result survives the runner, which is destroyed before the
  // view and target its callback refers to.
  game::ScenarioRunner::Outcome outcome;
  {
    game::ScenarioRunner runner(options.settingsFile);
    runner.setLevelsDir(options.levelsDir);
    // The returned text is the problem, and an empty string means the picture was saved.
    runner.setScreenshotTaker([&](const std::string& name, game::GameRunner& game) {
      if (options.screenshotDir.empty()) {
        return std::string("screenshot ") + name + " needs --screenshot-dir";
      }
      view.draw(game);
      const std::filesystem::path file = options.screenshotDir / (name + ".png");
      std::string problem = ScreenshotWriter::save(target.renderer(), file);
      if (problem.empty()) out << "screenshot: " << file.string() << "\n";
      return problem;
    });
    outcome = runner.Run(script, out, options.scriptFile.string());
  }
  if (outcome.passed) return 0;
  return outcome.badInput ? 2 : 1;
}

}  // namespace client
