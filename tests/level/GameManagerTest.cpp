/*
 * Runs a level's controller inside a real engine scene and checks how kills, pauses, the clock and
 * the star record reach the interface, the stored data, the log and the analytics events. A test
 * calls loadLevel, which builds the scene and normally runs its first frame, then acts on the
 * controller and reads the results through the fixture's shared references. Parameter tables cover
 * the star bands, the record rules, the clock text and the event names. Whatever the first frame
 * has to see, such as extra children, a stored record or a counting store, must be in place before
 * that frame runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "level/GameManager.h"
#include "level/LevelFixture.h"
#include "level/LevelPause.h"
#include "level/NavBlipReference.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/StoredData.h"
#include "support/FlushCountingStore.h"

namespace level_testing {
namespace {

using game::Levels;

// Holds the scene's parts so that a test can reach them after the load. loadLevel appends to
// `enemies` without clearing it, so call it once per test.
class GameManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // Installed before any level loads, because the started event is already recorded by the end
    // of the first frame.
    analytics::AnalyticsService::install(recorder);
  }
  void TearDown() override {
    analytics::AnalyticsService::install(nullptr);
    LevelFixture::TearDown();
  }

  // A level with the interface, the radar, the player holding nothing (a
  // pistol and a rifle in its list) and `enemyCount` enemies under the
  // container; `more` adds to the scene. Runs the first frame unless told
  // not to.
  void loadLevel(Levels name = Levels::Level4, int enemyCount = 2,
                 const std::function<void()>& more = nullptr, bool firstFrame = true) {
    // The builder captures loadLevel's arguments by reference, so the load has to run it before
    // this function returns. Tests that skip the first frame use `level` straight away and rely on
    // the same thing.
    loadScene([&] {
      ui = makeInterface();
      radar = makeRadar();
      player = makeCharacter("Player", true, {0.0f, 0.0f, -30.0f});
      pistol = addGun(player, "Pistol", 0);
      rifle = addGun(player, "Rifle", 1);
      container = make("Enemies");
      for (int i = 0; i < enemyCount; ++i) {
        // Enemies stand 5 units apart along x (0, 5, 10 for three). They enter `enemies` in the
        // order they join the container, which lets tests compare it directly with the
        // controller's list.
        enemies.push_back(makeCharacter("Enemy" + std::to_string(i + 1), false,
                                        {5.0f * static_cast<float>(i), 0.0f, 0.0f}, &*container));
      }
      level = make("Level")->addComponent<game::GameManager>();
      level->enemyContainer = container;
      level->levelName = name;
      level->threeStarsTime = 60.0f;
      level->twoStarsTime = 120.0f;
      // Runs last, so children it adds to the container come after the numbered enemies and it can
      // still change any field set above.
      if (more) more();
    });
    if (firstFrame) host->tick();
  }

  // The player draws weapon `number` and the switch completes.
  void holdWeapon(int number) {
    // Weapon numbers start at 1 in the order the guns were added: 1 is the pistol, 2 the rifle,
    // and 0 means an empty hand.
    player->getComponent<kit::CharacterDriver>()->selectWeapon(number);
    host->runFor(0.5);
    ASSERT_EQ(player->getComponent<kit::CharacterDriver>()->currentWeapon(), number);
  }

  // Every enemy killed with the clock stopped at `seconds`.
  void finishAt(float seconds) {
    // The clock is stopped before it is set, so the last kill is judged on exactly `seconds`. The
    // loop ends because each kill lowers the count by one.
    level->SetPauseTimer(true);
    level->timer = seconds;
    while (level->enemyCount > 0) level->KillEnemy();
  }

  int starsLit() const {
    int lit = 0;
    // Reads each star's own flag, not its state in the hierarchy: the stars are lit at the last
    // kill, while the panel that holds them is still hidden.
    for (const Ref<GameObject>& star : ui.stars->stars) lit += star->activeSelf();
    return lit;
  }

  std::vector<std::string> events() const { return recorder->names(); }

  std::shared_ptr<analytics::RecordingAnalytics> recorder =
      std::make_shared<analytics::RecordingAnalytics>();
  InterfaceRig ui;
  Ref<game::NewRadarScript> radar;
  Ref<GameObject> player;
  Ref<kit::Firearm> pistol;
  Ref<kit::Firearm> rifle;
  Ref<GameObject> container;
  std::vector<Ref<GameObject>> enemies;
  Ref<game::GameManager> level;
};

TEST_F(GameManagerTest, FirstFrameCountsActiveBrainCarryingChildrenOnly) {
  Ref<GameObject> rock;
  Ref<GameObject> sleeper;
  // The container ends up with five children: two enemies, a rock without a brain, a sleeper
  // switched off before the first frame, and one more enemy. Three of them count.
  loadLevel(Levels::Level4, 2, [&] {
    rock = make("Rock", &*container);
    sleeper = makeCharacter("Sleeper", false, {}, &*container);
    sleeper->setActive(false);
    Ref<GameObject> last = makeCharacter("Last", false, {0, 0, 8}, &*container);
    last->getComponent<kit::Rigidbody>()->mass = 1.0f;
    enemies.push_back(last);
  });
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(errors().empty()) << errors().front();

  EXPECT_EQ(game::Locator::Get<game::GameManager>(), level);
  EXPECT_EQ(level->enemyCount, 3);
  EXPECT_EQ(level->EnemyList(), enemies);
  ASSERT_EQ(level->enemyRigidbody.size(), 3u);
  // The bodies run parallel to the enemy list: the same index means the same enemy.
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    EXPECT_EQ(level->enemyRigidbody[i], enemies[i]->getComponent<kit::Rigidbody>());
  }
  EXPECT_EQ(ui.hud->enemiesLeft->text, "3");
  EXPECT_EQ(level->earnedStars, 0);
  EXPECT_TRUE(radar->ActiveRadar());
  EXPECT_EQ(radar->gameObject().childCount(), 3u);
  EXPECT_EQ(events(), std::vector<std::string>{"Level4Started"});
}

TEST_F(GameManagerTest, TheLastKillAsksTheStoreToFlushOnce) {
  testing_support::FlushCountingStore& store =
      testing_support::FlushCountingStore::installIn(*host);
  // The rock makes four children but only three enemies, so the third kill is the last one.
  loadLevel(Levels::Level4, 3, [&] { make("Rock", &*container); });
  level->KillEnemy();
  level->KillEnemy();
  EXPECT_EQ(store.flushes, 0);
  level->KillEnemy();
  EXPECT_EQ(store.flushes, 1);
  EXPECT_TRUE(game::StoredKeys::LevelStars(Levels::Level4).Exists());
  // Runs past the moment the complete panel opens, about 2 s after the last kill, to show that
  // this step does not flush again.
  host->runFor(3.0);
  EXPECT_EQ(store.flushes, 1);
}

TEST_F(GameManagerTest, NoEnemiesShowsZeroAndTheLevelNeverCompletes) {
  loadLevel(Levels::Level4, 0, [&] { make("Rock", &*container); });
  EXPECT_EQ(ui.hud->enemiesLeft->text, "0");
  // With nothing to kill the call changes nothing: the count stays at 0 instead of going to -1,
  // and no completion starts.
  level->KillEnemy();
  host->runFor(3.0);
  EXPECT_EQ(level->enemyCount, 0);
  EXPECT_FALSE(ui.levelComplete->activeSelf());
  EXPECT_FALSE(log->contains("turning on 0 stars"));
  EXPECT_FALSE(game::StoredKeys::LevelStars(Levels::Level4).Exists());
}

struct StarsCase {
  float time;
  std::int32_t stars;
};

// Needs no scene, since the star rule is a static function of the time and the two limits.
class StarsForTime : public ::testing::TestWithParam<StarsCase> {};

TEST_P(StarsForTime, BandsAreBelowThreeBelowTwoAndTheRest) {
  EXPECT_EQ(game::GameManager::StarsForTime(GetParam().time, 60.0f, 120.0f), GetParam().stars)
      << "at " << GetParam().time << " s";
}

// Both limits are exclusive: 59.9 s earns three stars but 60.0 s two, and 119.9 s earns two but
// 120.0 s one. However slow the run, here up to 300 s, one star is left.
INSTANTIATE_TEST_SUITE_P(ThreeAt60TwoAt120, StarsForTime,
                         ::testing::Values(StarsCase{0.0f, 3}, StarsCase{59.9f, 3},
                                           StarsCase{60.0f, 2}, StarsCase{60.5f, 2},
                                           StarsCase{119.9f, 2}, StarsCase{120.0f, 1},
                                           StarsCase{300.0f, 1}));

struct RecordCase {
  const char* name;
  std::int32_t stored;  // −1: no record yet
  float time;
  std::int32_t record;  // stored after the run
  int lit;
  const char* savedLine;  // nullptr: nothing saved
};

// Takes the parameter through WithParamInterface because GameManagerTest is already a gtest Test;
// TestWithParam would bring in a second Test base.
class StarRecord : public GameManagerTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(StarRecord, OnlyARunThatRaisesTheRecordSavesAndLightsStars) {
  const RecordCase& c = GetParam();
  // Written before the level loads. A case with -1 leaves the key absent, which is a different
  // start from a stored 0.
  if (c.stored >= 0) engine::StoredData::setInt("Level4", c.stored);
  loadLevel(Levels::Level4, 1);
  finishAt(c.time);

  EXPECT_EQ(engine::StoredData::getInt("Level4", -1), c.record);
  // earnedStars is not what the time is worth but what the run added to show: 90 s is worth two
  // stars, yet against a record of three it stays 0 and no star lights.
  EXPECT_EQ(level->earnedStars, c.lit);
  EXPECT_EQ(starsLit(), c.lit);
  const std::vector<std::string> lines = log->messages(engine::LogLevel::Info);
  std::vector<std::string> expected;
  if (c.savedLine) expected.emplace_back(c.savedLine);
  expected.push_back("turning on " + std::to_string(c.lit) + " stars");
  std::vector<std::string> starLines;
  // Keeps only the lines that mention stars, so other log output is ignored, while an extra star
  // line or the two in the wrong order still fails.
  for (const std::string& line : lines) {
    if (line.find("stars") != std::string::npos) starLines.push_back(line);
  }
  EXPECT_EQ(starLines, expected);
}

// Traced: with 2 stored, 30 s is below 60 and earns 3, which beats 2, so 3 is saved and three
// stars light. With 2 stored, 100 s earns 2, which does not beat 2, so nothing is saved and none
// light.
INSTANTIATE_TEST_SUITE_P(
    Level4, StarRecord,
    ::testing::Values(RecordCase{"FirstTwoStars", -1, 90.0f, 2, 2, "saved 2 stars on level Level4"},
                      RecordCase{"ZeroToOne", 0, 500.0f, 1, 1, "saved 1 stars on level Level4"},
                      RecordCase{"TwoToThree", 2, 30.0f, 3, 3, "saved 3 stars on level Level4"},
                      RecordCase{"ExactlyTheThreeStarTimeEarnsTwo", 0, 60.0f, 2, 2,
                                 "saved 2 stars on level Level4"},
                      RecordCase{"ThreeKeptAgainstThree", 3, 30.0f, 3, 0, nullptr},
                      RecordCase{"ThreeKeptAgainstTwo", 3, 90.0f, 3, 0, nullptr},
                      RecordCase{"ThreeKeptAgainstOne", 3, 200.0f, 3, 0, nullptr},
                      RecordCase{"EqualRecordSavesNothing", 2, 100.0f, 2, 0, nullptr}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

struct TimerCase {
  float timer;
  const char* text;
  std::int32_t minutes;
  std::int32_t seconds;
};

class TimerText : public GameManagerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerText, MinutesUnpaddedSecondsTwoDigitsAndFrozenWhilePaused) {
  loadLevel();
  level->SetPauseTimer(true);
  level->timer = GetParam().timer;
  // A marker that must be overwritten: the text is still redrawn while the clock is paused, only
  // the time stands still.
  ui.hud->timer->text = "stale";
  host->runFor(0.1);  // several physics steps while paused
  EXPECT_EQ(ui.hud->timer->text, GetParam().text);
  EXPECT_EQ(level->minutes, GetParam().minutes);
  EXPECT_EQ(level->seconds, GetParam().seconds);
  EXPECT_FLOAT_EQ(level->timer, GetParam().timer);
}

// Seconds are cut, not rounded, so 59.99 shows 0:59. Minutes run on past the hour: 4503 s is 75 ×
// 60 + 3, shown as 75:03.
INSTANTIATE_TEST_SUITE_P(Texts, TimerText,
                         ::testing::Values(TimerCase{0.0f, "0:00", 0, 0},
                                           TimerCase{59.99f, "0:59", 0, 59},
                                           TimerCase{60.0f, "1:00", 1, 0},
                                           TimerCase{605.5f, "10:05", 10, 5},
                                           TimerCase{4503.0f, "75:03", 75, 3}));

TEST_F(GameManagerTest, TimerAdvancesWithScaledGameTimeUnlessPaused) {
  loadLevel();
  const float start = level->timer;
  // At half speed, 2 s of running moves the level's clock by about 1 s.
  host->time().setTimeScale(0.5);
  host->runFor(2.0);
  EXPECT_NEAR(level->timer - start, 1.0f, 0.02f);
  level->SetPauseTimer(true);
  const float paused = level->timer;
  host->runFor(1.0);
  EXPECT_FLOAT_EQ(level->timer, paused);
  level->SetPauseTimer(false);
  host->runFor(1.0);
  EXPECT_GT(level->timer, paused);
}

TEST_F(GameManagerTest, LastKillStopsTheGunInHandShowsRateUsAndLaterTheCompletePanel) {
  loadLevel(Levels::Level4, 2);
  holdWeapon(2);
  // Kept to show that only the gun in hand is stopped; the pistol stays in the list with its rate
  // unchanged.
  const float pistolRate = pistol->fireRate;

  level->KillEnemy();
  EXPECT_EQ(ui.hud->enemiesLeft->text, "1");
  EXPECT_FALSE(ui.rateUs->activeSelf());
  EXPECT_GT(rifle->fireRate, 0.0f);

  level->KillEnemy();
  EXPECT_EQ(ui.hud->enemiesLeft->text, "0");
  // A fire rate of zero is how the gun is stopped.
  EXPECT_EQ(rifle->fireRate, 0.0f);
  EXPECT_EQ(pistol->fireRate, pistolRate);
  EXPECT_TRUE(ui.rateUs->activeSelf());
  EXPECT_TRUE(ui.hud->gameObject().activeSelf());
  EXPECT_FALSE(ui.levelComplete->activeSelf());
  EXPECT_EQ(events(), (std::vector<std::string>{"Level4Started", "Level4Completed"}));

  // The two runs bracket the 2 s delay: at 1.9 s the panel is still hidden, at 2.1 s it has
  // replaced the HUD.
  host->runFor(1.9);
  EXPECT_FALSE(ui.levelComplete->activeSelf());
  host->runFor(0.2);
  EXPECT_FALSE(ui.hud->gameObject().activeSelf());
  EXPECT_TRUE(ui.levelComplete->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameManagerTest, RateUsDismissedBeforeStaysHidden) {
  // Stored before the level loads; with this value the last kill leaves the panel hidden but still
  // completes the level.
  engine::StoredData::setInt("RateUs", 1);
  loadLevel(Levels::Level4, 1);
  level->KillEnemy();
  EXPECT_FALSE(ui.rateUs->activeSelf());
  host->runFor(2.1);
  EXPECT_TRUE(ui.levelComplete->activeSelf());
}

TEST_F(GameManagerTest, LastKillWithNoWeaponInHandCompletesNormally) {
  loadLevel(Levels::Level4, 1);
  // Makes sure the hand is empty, so the last kill has no gun to stop and must leave both rates
  // alone.
  ASSERT_EQ(player->getComponent<kit::CharacterDriver>()->currentWeapon(), 0);
  const float pistolRate = pistol->fireRate;
  const float rifleRate = rifle->fireRate;
  finishAt(30.0f);
  EXPECT_EQ(pistol->fireRate, pistolRate);
  EXPECT_EQ(rifle->fireRate, rifleRate);
  EXPECT_EQ(engine::StoredData::getInt("Level4"), 3);
  host->runFor(2.1);
  EXPECT_TRUE(ui.levelComplete->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameManagerTest, KillsAfterTheLastAreIgnored) {
  loadLevel(Levels::Level4, 1);
  finishAt(90.0f);
  level->KillEnemy();
  EXPECT_EQ(level->enemyCount, 0);
  EXPECT_EQ(ui.hud->enemiesLeft->text, "0");
  EXPECT_EQ(log->count("turning on 2 stars"), 1u);
  // The two are the started and completed events; the extra kill adds no third.
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(GameManagerTest, InterfaceGoneAtTheLastKillOnlyUpdatesTheCount) {
  loadLevel(Levels::Level4, 1);
  // Takes the HUD, the stars and the panels with it, so from here on the test reads only the
  // controller, the log, the stored data and the events.
  host->destroyImmediate(ui.root->gameObject());
  level->KillEnemy();
  EXPECT_EQ(level->enemyCount, 0);
  // Without the interface the whole completion is skipped, not just its display: no record is
  // stored and no completed event is sent, though the count still reaches 0.
  EXPECT_FALSE(game::StoredKeys::LevelStars(Levels::Level4).Exists());
  EXPECT_FALSE(log->contains("turning on 0 stars"));
  EXPECT_EQ(events(), std::vector<std::string>{"Level4Started"});
  EXPECT_TRUE(errors().empty()) << errors().front();
}

struct EventCase {
  Levels level;
  const char* started;
  const char* completed;
};

class LevelEvents : public GameManagerTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(LevelEvents, NamesCarryTheWholeLevelNumber) {
  loadLevel(GetParam().level, 1);
  finishAt(10.0f);
  EXPECT_EQ(events(), (std::vector<std::string>{GetParam().started, GetParam().completed}));
}

// Level10 and Level12 would expose a name built from a single digit, which would come out as
// Level1.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEvents,
    ::testing::Values(EventCase{Levels::Level1, "Level1Started", "Level1Completed"},
                      EventCase{Levels::Level10, "Level10Started", "Level10Completed"},
                      EventCase{Levels::Level12, "Level12Started", "Level12Completed"}));

TEST_F(GameManagerTest, RemovingAnEnemyForgetsItAndItsBodyAndRedrawsTheRadar) {
  loadLevel(Levels::Level4, 3);
  level->RemoveFromList(*enemies[1]);
  EXPECT_EQ(level->EnemyList(), (std::vector<Ref<GameObject>>{enemies[0], enemies[2]}));
  EXPECT_EQ(level->enemyRigidbody,
            (std::vector<Ref<kit::Rigidbody>>{enemies[0]->getComponent<kit::Rigidbody>(),
                                              enemies[2]->getComponent<kit::Rigidbody>()}));
  // The blips are counted after a frame, once the radar has been redrawn for the shorter list.
  host->tick();
  ASSERT_EQ(radar->gameObject().childCount(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Each blip carries the transform of the enemy it follows, so the removed enemy's must not
    // turn up among the two left.
    const auto& target =
        radar->gameObject().child(i).getComponent<game::NavBlipReference>()->m_NavBlipReference;
    EXPECT_NE(target, Ref<engine::Transform>(enemies[1]->transform()));
  }

  // Removing an object that was never listed changes neither list.
  Ref<GameObject> stranger = make("Stranger");
  level->RemoveFromList(*stranger);
  EXPECT_EQ(level->EnemyList().size(), 2u);
  EXPECT_EQ(level->enemyRigidbody.size(), 2u);
}

TEST_F(GameManagerTest, ALevelPausedBeforeItsFirstFrameFreezesTheEnemiesItCounts) {
  // The pause panel opened in the frame that loaded the level: nothing is
  // counted yet, so the pause froze no one.
  loadLevel(Levels::Level4, 2, nullptr, false);
  Ref<GameObject> pausePanel = make("PausePanel");
  game::LevelPause::Show(*pausePanel);
  ASSERT_TRUE(level->PauseTimer());
  // The first frame lists the enemies and, finding the timer already paused, freezes them as well;
  // otherwise they would move behind the open panel.
  host->tick();
  ASSERT_EQ(level->enemiesList.size(), 2u);
  for (const Ref<GameObject>& enemy : enemies) {
    EXPECT_FALSE(enemy->getComponent<kit::CharacterDriver>()->enabled()) << enemy->name();
    EXPECT_TRUE(enemy->getComponent<kit::Rigidbody>()->isKinematic()) << enemy->name();
  }
}

TEST_F(GameManagerTest, PauseFreezesListedEnemiesOnlyAndOneResumeUndoesTwoPauses) {
  loadLevel(Levels::Level4, 3);
  level->RemoveFromList(*enemies[2]);  // dead: no longer the controller's to freeze
  // Frozen means all three at once: driver off, body kinematic, animator off. `moving` asks for
  // the exact opposite of each, so a half-frozen enemy fails both checks.
  auto frozen = [](const Ref<GameObject>& enemy) {
    return !enemy->getComponent<kit::CharacterDriver>()->enabled() &&
           enemy->getComponent<kit::Rigidbody>()->isKinematic() &&
           !enemy->getComponent<engine::Animator>()->enabled();
  };
  auto moving = [](const Ref<GameObject>& enemy) {
    return enemy->getComponent<kit::CharacterDriver>()->enabled() &&
           !enemy->getComponent<kit::Rigidbody>()->isKinematic() &&
           enemy->getComponent<engine::Animator>()->enabled();
  };

  level->SetPauseTimer(true);
  level->PauseRigidBodies();
  // Pausing twice must not stack: the single resume below has to bring both listed enemies fully
  // back.
  level->PauseRigidBodies();
  EXPECT_TRUE(level->PauseTimer());
  EXPECT_TRUE(frozen(enemies[0]));
  EXPECT_TRUE(frozen(enemies[1]));
  // The removed enemy is still in the scene but off the list, so the pause passes it by.
  EXPECT_TRUE(moving(enemies[2]));

  level->SetPauseTimer(false);
  level->UnpauseRigidBodies();
  EXPECT_FALSE(level->PauseTimer());
  EXPECT_TRUE(moving(enemies[0]));
  EXPECT_TRUE(moving(enemies[1]));
  EXPECT_TRUE(moving(enemies[2]));
}

}  // namespace
}  // namespace level_testing
