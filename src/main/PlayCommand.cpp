/*
 * Runs the game in a window, or plays a scenario script when one is given. Both paths attach a
 * console log for the length of the run. In a scripted run one view serves every picture: it draws
 * the runner's current game into an offscreen context, and the pixels read back from there become
 * a PNG.
 */
#include "main/PlayCommand.h"

#include <SDL.h>

#include <memory>
#include <ostream>

#include "client/ClientApp.h"
#include "client/GameView.h"
#include "client/GlCanvas.h"
#include "client/GlContext.h"
#include "client/ScreenshotWriter.h"
#include "client/TextCache.h"
#include "client/WorldLayers.h"
#include "game/Settings.h"
#include "platform/engine/Log.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

namespace client {

namespace {

// The console log for the length of a run.
class ConsoleLog {
 public:
  // Quiet raises the threshold rather than silencing the log: errors still print.
  explicit ConsoleLog(bool quiet)
      : sink_(std::make_shared<engine::ConsoleLogSink>(
            stdout, quiet ? engine::LogLevel::Error : engine::LogLevel::Info)) {
    engine::Log::addSink(sink_);
  }
  ~ConsoleLog() { engine::Log::removeSink(sink_); }
  // A copy would share the sink, and the first of the two destroyed would detach it for both.
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

 private:
  std::shared_ptr<engine::ConsoleLogSink> sink_;
};

}  // namespace

int PlayCommand::Run(const Options& options, std::ostream& out) {
  if (!options.scriptFile.empty()) return RunScript(options, out);
  game::Settings settings = game::Settings::Load(options.settingsFile);
  if (!options.saveFile.empty()) settings.saveFile = options.saveFile;
  if (!options.levelsDir.empty()) settings.levelsDir = options.levelsDir;
  // Declared before the app, so it is destroyed after it and still prints what the app logs while
  // shutting down.
  const ConsoleLog log(options.quiet);
  ClientApp app(std::move(settings), options.width, options.height, 0, options.view);
  return app.run(out);
}

int PlayCommand::RunScript(const Options& options, std::ostream& out) {
  const game::ScenarioScript script = game::ScenarioScript::Load(options.scriptFile);
  WorldLayers::check(options.view);  // before the context is made
  const GlContext gl(GlContext::Mode::Offscreen, options.width, options.height);
  // A 3D view builds its GL objects, so it comes once the context is current.
  std::unique_ptr<WorldLayer> world = WorldLayers::make(options.view);
  GlCanvas canvas(gl);
  // The view takes over the world layer and is destroyed before `gl`, so the layer's GL objects go
  // while their context still exists.
  GameView view(canvas, TextCache::findFont(), std::move(world));
  const ConsoleLog log(options.quiet);
  game::ScenarioRunner::Outcome outcome;
  {
    // The inner block ends the runner, whose callback refers to `view` and `gl`, while both are
    // alive.
    game::ScenarioRunner runner(options.settingsFile);
    runner.setLevelsDir(options.levelsDir);
    // The returned text is the problem; empty means the picture was saved.
    runner.setScreenshotTaker([&](const std::string& name, game::GameRunner& game) {
      if (options.screenshotDir.empty()) {
        return std::string("screenshot ") + name + " needs --screenshot-dir";
      }
      view.draw(game);
      // The suffix is always added: `menu` gives `menu.png`, `menu.png` gives `menu.png.png`.
      const std::filesystem::path file = options.screenshotDir / (name + ".png");
      SDL_Surface* picture = gl.readPixels();
      if (!picture) return std::string("cannot read the picture back: ") + SDL_GetError();
      std::string problem = ScreenshotWriter::save(picture, file);
      SDL_FreeSurface(picture);
      if (problem.empty()) out << "screenshot: " << file.string() << "\n";
      return problem;
    });
    outcome = runner.Run(script, out, options.scriptFile.string());
  }
  if (outcome.passed) return 0;
  return outcome.badInput ? 2 : 1;
}

}  // namespace client
