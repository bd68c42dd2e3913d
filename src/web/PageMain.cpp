// The page's entry: the game compiled for a browser. The shell passes the
// page's query (location.search) as the one argument; the page then runs
// the game's own demo, the game itself or the bench (PageQuery), one step
// per animation frame of the browser (emscripten_set_main_loop: the
// browser calls `Frame` from requestAnimationFrame, nothing here ever
// waits), and tells the shell how it goes through PageStatus.
//
// The files: the shipped settings, the level files and the assets preloaded
// at /assets, the font at /fonts (the module's environment names it); the
// save in /save, which lasts on the browser's IndexedDB (IdbfsSync: read in
// before the save opens, synced after each write; the game and the demo
// play on it); the page's scratch files (the settings it built, the
// analytics event log, the bench's save) in /tmp, which live as long as the
// page.
//
// The canvas: SDL's window takes the canvas's CSS size (the shell sizes it)
// and draws on it at that size times the device pixel ratio; the game maps
// touches and clicks in CSS pixels and draws in device pixels, so a
// high-density screen draws crisp.
//
// What the shell may call: `Module.stagestrikeEventLog()` returns the
// analytics event log's text (one JSON object per line; "" before the game
// has written one) for its download button.
#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "client/ClientApp.h"
#include "client/GlContext.h"
#include "core/Levels.h"
#include "game/GameRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/web/IdbfsSync.h"
#include "platform/web/PageStatus.h"
#include "tools/GameDemo.h"
#include "web/PageBench.h"
#include "web/PageConsoleSink.h"
#include "web/PageHooks.h"
#include "web/PageQuery.h"
#include "web/PageSettings.h"

namespace {

const char* const kSaveDir = "/save";
const web::PageSettings::Places kPlaces{"/assets/settings.toml", kSaveDir, "/tmp/stagestrike"};

// The canvas's size in CSS pixels (SDL makes its drawing surface that size
// times the device pixel ratio, so a high-density screen draws crisp); and
// the shell's reader of the event log at `path` ("" while there is none).
// (JavaScript, kept as written.)
// clang-format off
EM_JS(int, stagestrike_canvas_width, (), {
  return (Module["canvas"] && Module["canvas"].clientWidth) || 1280;
});
EM_JS(int, stagestrike_canvas_height, (), {
  return (Module["canvas"] && Module["canvas"].clientHeight) || 720;
});
EM_JS(void, stagestrike_offer_event_log, (const char* path), {
  const file = UTF8ToString(path);
  Module["stagestrikeEventLog"] = function() {
    try {
      return FS.readFile(file, {encoding: "utf8"});
    } catch (error) {
      return "";
    }
  };
});
// clang-format on

class Page {
 public:
  explicit Page(web::PageQuery::Request request) : request_(std::move(request)) {}

  // One animation frame.
  void Frame();

 private:
  // Whether the lasting folder has been read in (waiting for it until then);
  // makes the sync once it has.
  bool SaveRead();
  // Whether every write so far is synced (or no sync can save it).
  bool Synced();
  void DemoFrame();
  void GameFrame();
  void BenchFrame();
  // Everything the game does once it is made, before it starts.
  void Hook(game::GameRunner& game);
  // Ends the loop once the save is synced after the game has closed.
  void EndAfterTheLastSync();
  void End();

  web::PageQuery::Request request_;
  bool read_ = false;
  bool drawn_ = false;
  bool closed_ = false;  // the demo or the game has ended; the last syncs go on
  std::shared_ptr<engine::IdbfsSync> sync_;
  std::unique_ptr<game::GameDemo> demo_;
  std::unique_ptr<client::ClientApp> app_;
  std::unique_ptr<client::GlContext> gl_;
  std::unique_ptr<web::PageBench> bench_;
};

void Page::Frame() {
  // The host's boundary: an error ends the page's run with its reason,
  // never the browser's tab.
  try {
    if (sync_) sync_->poll();
    if (closed_) return EndAfterTheLastSync();
    switch (request_.run) {
      case web::PageQuery::Run::Demo:
        return DemoFrame();
      case web::PageQuery::Run::Game:
        return GameFrame();
      case web::PageQuery::Run::Bench:
        return BenchFrame();
    }
  } catch (const std::exception& error) {
    std::cerr << "stagestrike: " << error.what() << std::endl;
    engine::PageStatus::Send("error", error.what());
    End();
  }
}

bool Page::SaveRead() {
  if (read_) return true;
  std::string problem;
  switch (engine::IdbfsSync::readState(problem)) {
    case engine::IdbfsSync::ReadState::Reading:
      return false;
    case engine::IdbfsSync::ReadState::Failed:
      engine::Log::error("The browser's storage cannot be read (" + problem +
                         "): this visit's progress is kept in the page only.");
      break;
    case engine::IdbfsSync::ReadState::Done:
      sync_ = std::make_shared<engine::IdbfsSync>();
      break;
  }
  read_ = true;
  return true;
}

bool Page::Synced() {
  return !sync_ || !sync_->running();
}

// The demo as `stagestrike demo --data-dir` plays it, a level per frame,
// its table on the standard output (the console). It plays on the page's
// lasting save, so a level it wins keeps its stars for the game in the page.
void Page::DemoFrame() {
  if (!demo_) {
    if (!SaveRead()) return;
    game::DemoOptions options;
    options.firstLevel = request_.firstLevel;
    options.lastLevel = request_.lastLevel;
    options.seed = request_.seed;
    options.settings = web::PageSettings::Write(request_, kPlaces);
    options.dataDir = kSaveDir;
    options.tellWhere = false;  // the report as `stagestrike demo` prints it
    options.saveSync = sync_;
    demo_ = std::make_unique<game::GameDemo>(options, std::cout);
    demo_->Start();
    engine::PageStatus::Send("boot");
    return;
  }
  if (demo_->PlayNext()) return;
  const int code = demo_->Finish();
  std::cout << std::flush;
  engine::PageStatus::Send("demo-done", std::to_string(code));
  closed_ = true;
}

void Page::GameFrame() {
  if (!app_) {
    if (!SaveRead()) return;  // the save opens only once it is read in
    game::Settings settings = web::PageSettings::Build(request_, kPlaces);
    settings.saveSync = sync_;
    app_ = std::make_unique<client::ClientApp>(std::move(settings), stagestrike_canvas_width(),
                                               stagestrike_canvas_height(), 0, request_.view);
    app_->setStartObserver([this](game::GameRunner& game) { Hook(game); });
    app_->open(std::cout);  // "boot" goes out as the engine starts (PageHooks)
  }
  if (!app_->pass()) {
    closed_ = true;
    return;
  }
  if (!drawn_ && app_->frames() > 0) {
    drawn_ = true;
    engine::PageStatus::Send("first-frame");
  }
}

void Page::EndAfterTheLastSync() {
  // The store closes only once its writes are synced: closing earlier would
  // leave the last ones unsaved.
  if (!Synced()) return;
  if (demo_ || app_) {
    if (app_) app_->close(std::cout);
    app_.reset();
    demo_.reset();
    // Closing folds the save's log into its file: one sync more keeps that.
    if (sync_) sync_->start([](bool, const std::string&) {});
    return;
  }
  End();
}
void Page::Hook(game::GameRunner& game) {
  web::PageHooks::Attach(game, &engine::PageStatus::Send, std::cout);
  stagestrike_offer_event_log(game.settings().ResolvedEventLog().c_str());
}

// Level12 (or the level asked) fought by the bot, a frame per animation
// frame, drawn on the canvas.
void Page::BenchFrame() {
  if (!bench_) {
    game::Settings settings = web::PageSettings::Build(request_, kPlaces);
    settings.saveFile = kPlaces.scratchDir / "bench.db";  // never the player's save
    gl_ = std::make_unique<client::GlContext>(
        client::GlContext::Mode::Window, stagestrike_canvas_width(), stagestrike_canvas_height());
    bench_ =
        std::make_unique<web::PageBench>(std::move(settings), request_.bench, request_.view, *gl_);
    engine::PageStatus::Send("boot");
    return;
  }
  const bool more = bench_->frame();
  gl_->present();
  if (!drawn_) {
    drawn_ = true;
    engine::PageStatus::Send("first-frame");  // the fight's: the shell shows the canvas
  }
  if (more) return;
  std::cout << "bench: " << game::LevelName(request_.bench) << " " << bench_->times().json()
            << std::endl;
  engine::PageStatus::Send("bench", bench_->times().json());
  bench_.reset();
  End();
}

void Page::End() {
  emscripten_cancel_main_loop();
}

Page* thePage = nullptr;

void RunFrame() {
  thePage->Frame();
}

}  // namespace

int main(int argc, char** argv) {
  web::PageQuery::Request request;
  try {
    request = web::PageQuery::Parse(argc > 1 ? argv[1] : "");
  } catch (const std::invalid_argument& error) {
    std::cerr << "stagestrike: " << error.what() << std::endl;
    engine::PageStatus::Send("error", error.what());
    return 2;
  }
  // The game's log in the console; the demo prints only its own report, as
  // `stagestrike demo` does.
  if (request.run != web::PageQuery::Run::Demo) {
    engine::Log::addSink(std::make_shared<web::PageConsoleSink>());
  }
  // The game and the demo play on the lasting save; the bench on one of its own.
  if (request.run != web::PageQuery::Run::Bench) engine::IdbfsSync::Read(kSaveDir);
  // The shell looks for the event log's reader once the module is ready.
  stagestrike_offer_event_log((kPlaces.scratchDir / "events.jsonl").c_str());
  // Lives as long as the page: the browser calls the loop after main returns.
  thePage = new Page(std::move(request));  // NOLINT(cppcoreguidelines-owning-memory)
  // requestAnimationFrame, and main ends here without returning.
  emscripten_set_main_loop(RunFrame, 0, 1);
  return 0;
}
