#include "app/GameRunner.h"

#include <atomic>
#include <ostream>

#include "app/SceneCatalogue.h"
#include "platform/storage/SqliteIntStore.h"

namespace game {

class GameRunner::ErrorCounter final : public engine::LogSink {
 public:
  void write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error) ++count_;
  }
  int count() const { return count_.load(); }

 private:
  std::atomic<int> count_{0};
};

GameRunner::GameRunner(Settings settings)
    : settings_(std::move(settings)), errors_(std::make_shared<ErrorCounter>()) {
  engine::Log::addSink(errors_);
  if (!settings_.logFile.empty()) {
    fileSink_ = std::make_shared<engine::FileLogSink>(settings_.logFile.string());
    engine::Log::addSink(fileSink_);
  }
  auto store = std::make_unique<engine::SqliteIntStore>(settings_.ResolvedSaveFile());
  durableStore_ = store->isDurable();
  engine_ = std::make_unique<engine::Engine>(settings_.engine, std::move(store));
  SceneCatalogue::Register(*engine_);
}

GameRunner::~GameRunner() {
  engine_.reset();
  engine::Log::removeSink(errors_);
  if (fileSink_) engine::Log::removeSink(fileSink_);
}

int GameRunner::RunHeadless(int frames, std::ostream& out) {
  engine::Engine& host = *engine_;
  const engine::Application& app = host.application();
  out << "Stage Strike " << app.versionName() << " (" << app.identifier() << ") on "
      << (app.isAndroid() ? "android" : "desktop") << "\n";
  out << "save file: " << settings_.ResolvedSaveFile().string()
      << (durableStore_ ? "" : " (unusable: this run keeps its data in memory)") << "\n";
  out << "build list: " << host.scenes().sceneCountInBuild() << " scene(s):";
  for (int i = 0; i < host.scenes().sceneCountInBuild(); ++i) {
    out << " " << i << "=\"" << host.scenes().nameOfBuildIndex(i) << "\"";
  }
  out << "\n";
  out << "start-up: " << host.beforeFirstSceneLoad().size() << " step(s) before the first scene\n";

  host.start();
  const engine::Scene first = host.scenes().activeScene();
  out << "first scene: \"" << first.name << "\" (build index " << first.buildIndex << "), "
      << host.livingObjectCount() << " object(s), " << host.livingComponentCount()
      << " component(s)\n";

  host.runFrames(frames);
  out << "ran " << frames << " frame(s): " << host.time().time() << " s of game time, "
      << host.livingObjectCount() << " object(s) alive, " << errors_->count()
      << " error(s) logged\n";
  return errors_->count();
}

}  // namespace game
