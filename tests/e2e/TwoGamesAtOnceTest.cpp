// Two games in one process at the same time, each on a thread of its own and
// a save of its own, as the balance tool runs its fights: each sees only its
// own scenes, stored values, analytics events, log and single instances,
// while the other plays beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <barrier>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/AnalyticsManager.h"
#include "ads/GoogleMobAds.h"
#include "core/Levels.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "game/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldLog.h"
#include "platform/java/JavaVm.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"
#include "ui/UIManager.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// One of the two games: what it plays, and what it saw.
struct Game {
  Game(std::string gameName, game::Levels own, game::Levels others, std::uint32_t gameSeed)
      : name(std::move(gameName)), level(own), otherLevel(others), seed(gameSeed) {}

  const std::string name;
  const game::Levels level;
  const game::Levels otherLevel;
  const std::uint32_t seed;
  testing_support::TempDir dir;

  std::string failure;  // what stopped it, if anything did
  bool won = false;
  std::vector<std::string> scenesLoaded;
  int stars = 0;       // stored for its own level
  int otherStars = 0;  // stored for the other game's level
  bool instancesAreItsOwn = false;
  int errors = -1;
  std::vector<std::string> logLines;
  std::string events;
  std::string logFile;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Plays `game` on the calling thread; each phase waits for the other game to
// reach the same point, so the two run side by side all along.
void Play(Game& game, std::barrier<>& together) {
  int phasesLeft = 4;
  const auto step = [&] {
    --phasesLeft;
    together.arrive_and_wait();
  };
  try {
    game::Settings settings =
        game::Settings::Load(std::string(STAGESTRIKE_ASSETS_DIR) + "/settings.toml");
    settings.saveFile = game.dir.path() / "player.db";
    settings.eventLog = game.dir.path() / "events.jsonl";
    settings.logFile = game.dir.path() / "game.log";
    settings.engine.randomSeed = game.seed;
    settings.ads.initDelaySeconds = 0.0;
    settings.ads.loadLatencySeconds = 0.0;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    {
      game::HeadlessRunner runner(settings);
      runner.engine().log().addSink(capture);
      step();  // both games exist
      std::ostringstream said;
      runner.RunHeadless(2, said);
      engine::Log::info("this is game " + game.name);
      step();  // both are in their menus
      const game::HeadlessRunner::LevelRun fight = runner.PlayLevel(game.level, 120.0, said);
      step();  // both have fought
      game.won = fight.won;
      game.scenesLoaded = runner.engine().scenes().loadHistory();
      game.stars = game::StoredKeys::LevelStars(game.level).Read();
      game.otherStars = game::StoredKeys::LevelStars(game.otherLevel).Read();
      engine::Engine* own = &runner.engine();
      const auto ui = game::Locator::Get<game::UIManager>();
      game.instancesAreItsOwn = ui && &ui->engine() == own && game::UIManager::instance == ui &&
                                &game::AnalyticsManager::Instance->engine() == own &&
                                &game::GoogleMobAds::instance->engine() == own &&
                                runner.android() &&
                                java::JavaVm::installed().get() == &runner.android()->vm();
      game.errors = runner.errorCount();
      step();  // both have looked before either goes
    }
    game.logLines = capture->messages();
  } catch (const std::exception& error) {
    game.failure = error.what();
    for (; phasesLeft > 0; --phasesLeft) together.arrive_and_drop();
  }
  game.events = ReadFile(game.dir.path() / "events.jsonl");
  game.logFile = ReadFile(game.dir.path() / "game.log");
}

TEST(TwoGamesAtOnceTest, EachSeesOnlyItsOwnScenesStoresEventsAndLog) {
  Game first("one", game::Levels::Level1, game::Levels::Level2, 1);
  Game second("two", game::Levels::Level2, game::Levels::Level1, 2);
  std::barrier together(2);
  std::thread one([&] { Play(first, together); });
  std::thread two([&] { Play(second, together); });
  one.join();
  two.join();

  for (const Game* game : {&first, &second}) {
    SCOPED_TRACE("game " + game->name);
    const Game& other = game == &first ? second : first;
    const std::string level = game::LevelName(game->level);
    const std::string otherLevel = game::LevelName(other.level);
    ASSERT_EQ(game->failure, "");
    EXPECT_TRUE(game->won);
    EXPECT_THAT(game->scenesLoaded, Contains(level));
    EXPECT_THAT(game->scenesLoaded, Not(Contains(otherLevel)));
    EXPECT_GT(game->stars, 0) << "its own level's stars are in its own save";
    EXPECT_EQ(game->otherStars, 0) << "the other game's stars are not";
    EXPECT_TRUE(game->instancesAreItsOwn)
        << "the locator, the single instances and the Java side are the game's own";
    EXPECT_EQ(game->errors, 0);
    EXPECT_THAT(game->events, HasSubstr("\"" + level + "Started\""));
    EXPECT_THAT(game->events, HasSubstr("\"" + level + "Completed\""));
    EXPECT_THAT(game->events, Not(HasSubstr(otherLevel)));
    EXPECT_THAT(game->logLines, Contains("this is game " + game->name));
    EXPECT_THAT(game->logLines, Not(Contains("this is game " + other.name)));
    EXPECT_THAT(game->logFile, HasSubstr("this is game " + game->name));
    EXPECT_THAT(game->logFile, Not(HasSubstr("this is game " + other.name)));
  }
}

}  // namespace
