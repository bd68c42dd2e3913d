// Scenario scripts run in-process against the real host on the desktop,
// with the simulated SDKs answering at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using game::ScenarioRunner;
using game::ScenarioScript;

// Object paths start at a scene root and go down one child name per slash.
constexpr const char* kPlay = "Interface/GameplayCanvas/MainMenu/PlayButton";

// Gives each test its own settings file and a Run() that plays one script. The outcome is
// returned, while the printed text stays in `report` for the assertions to search or to show on
// failure.
class ScenarioRunnerTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before any runner reads it. The zero delays let the ads SDK answer without the scripts having
  // to wait for it.
  ScenarioRunnerTest() {
    std::ofstream(settingsFile) << "[game]\nplatform = \"desktop\"\n"
                                   "[ads.sdk]\ninit_delay_seconds = 0.0\n"
                                   "load_latency_seconds = 0.0\n";
  }

  // Runs `text` (with `fresh` and `boot` in front unless it starts with set-up).
  ScenarioRunner::Outcome Run(const std::string& text) {
    // A new runner for each call means that a test can run several scripts without the earlier
    // ones' game showing through.
    ScenarioRunner runner(settingsFile);
    // Clearing first keeps only the latest run's text, so a test with two runs must check the
    // first report before it starts the second.
    report.str("");
    return runner.Run(ScenarioScript::Parse(text), report, "test.scenario");
  }

  // Must stay declared above `settingsFile`: members are initialised in declaration order, and the
  // path below is built from this directory.
  testing_support::TempDir dir;
  std::filesystem::path settingsFile = dir.path() / "settings.toml";
  std::ostringstream report;
};

TEST_F(ScenarioRunnerTest, TheMenusPlayLeadsAFreshInstallToTheFirstLevel) {
  const ScenarioRunner::Outcome outcome = Run(std::string("boot\n"
                                                          "expect-scene menu\n"
                                                          "expect-store firsTimePlaying absent\n"
                                                          "frames 5\n"
                                                          "tap ") +
                                              kPlay +
                                              "\n"
                                              "until-scene Level1 10\n"
                                              "expect-scene Level1\n"
                                              "expect-store firsTimePlaying 1\n");
  EXPECT_TRUE(outcome.passed) << report.str();
  // The four are the `expect-` lines. `until-scene` can fail too, but it counts among the eight
  // commands and not among the checks.
  EXPECT_EQ(outcome.checksPassed, 4);
  // Script lines count from 1, so 0 stands for no failed line.
  EXPECT_EQ(outcome.line, 0);
  EXPECT_THAT(report.str(), HasSubstr("test.scenario: passed, 4 check(s) held over 8 command(s)"));
}

TEST_F(ScenarioRunnerTest, EachRunStartsAsAFreshInstallUnlessTheScriptWritesTheStore) {
  EXPECT_TRUE(Run("set-store firsTimePlaying 1\nset-store Level1 2\nboot\n"
                  "expect-store firsTimePlaying 1\nexpect-store Level1 2\n")
                  .passed)
      << report.str();
  // The next run has forgotten both; `fresh` also drops what came before it.
  EXPECT_TRUE(Run("boot\nexpect-store Level1 absent\n").passed) << report.str();
  // Order matters here: `fresh` comes after the write and before `boot`, so the game starts with
  // the value already gone.
  EXPECT_TRUE(Run("set-store Level1 2\nfresh\nboot\nexpect-store Level1 absent\n").passed)
      << report.str();
}

// One script that must fail, with the place and the finding expected from it.
struct FailingCheck {
  const char* script;
  // Counted from 1 over the lines of `script`.
  int line;
  // The command as the outcome gives it back, without a trailing comment: `expect-scene Level1  #
  // not yet` is reported as `expect-scene Level1`.
  const char* command;
  // Only a part of the finding, so a case need not repeat its full wording.
  const char* found;
};

// The fixture brings Run() and the report; the second base brings GetParam().
class ScenarioRunnerFailureTest : public ScenarioRunnerTest,
                                  public ::testing::WithParamInterface<FailingCheck> {};

TEST_P(ScenarioRunnerFailureTest, StopsAtTheFirstFailedCheckWithItsLineAndWhatWasFound) {
  const FailingCheck& c = GetParam();
  const ScenarioRunner::Outcome outcome = Run(c.script);
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.line, c.line);
  EXPECT_EQ(outcome.command, c.command);
  EXPECT_THAT(outcome.found, HasSubstr(c.found));
  // A refused setting is bad input; a failed check or command is not.
  EXPECT_EQ(outcome.badInput, std::string_view(c.command).starts_with("setting ")) << c.script;
  // The failed line is printed as name, line and command, with the finding indented beneath it,
  // for example `test.scenario:2: expect-scene Level1` followed by `  found: ` and the text.
  EXPECT_THAT(report.str(), HasSubstr("test.scenario:" + std::to_string(c.line) + ": " + c.command +
                                      "\n  found: "));
  // Nothing after the failed line ran.
  EXPECT_THAT(report.str(), Not(HasSubstr("passed")));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ScenarioRunnerFailureTest,
    ::testing::Values(
        FailingCheck{"boot\nframes 2\n"
                     "expect-text Interface/GameplayCanvas/MainMenu/PlayButton \"Start\"\n"
                     "expect-scene nowhere\n",
                     3, "expect-text Interface/GameplayCanvas/MainMenu/PlayButton \"Start\"",
                     "\"Play\""},
        FailingCheck{"boot\nexpect-scene Level1  # not yet\n", 2, "expect-scene Level1",
                     "the active scene is \"menu\""},
        FailingCheck{"boot\nexpect-store firsTimePlaying 1\n", 2, "expect-store firsTimePlaying 1",
                     "firsTimePlaying is absent"},
        FailingCheck{"set-store Level2 3\nboot\nexpect-store Level2 absent\n", 3,
                     "expect-store Level2 absent", "Level2 holds 3"},
        FailingCheck{"boot\nexpect-active Interface/GameplayCanvas/LevelComplete true\n", 2,
                     "expect-active Interface/GameplayCanvas/LevelComplete true", "is hidden"},
        FailingCheck{"boot\ntap Interface/GameplayCanvas/Menu/PlayButton\n", 2,
                     "tap Interface/GameplayCanvas/Menu/PlayButton",
                     "\"GameplayCanvas\" has no child \"Menu\""},
        FailingCheck{"boot\ntap Nowhere/PlayButton\n", 2, "tap Nowhere/PlayButton",
                     "no scene root is called \"Nowhere\""},
        FailingCheck{"boot\ntap Interface/GameplayCanvas/LevelComplete\n", 2,
                     "tap Interface/GameplayCanvas/LevelComplete", "has no button or toggle"},
        FailingCheck{"boot\ntap-at Interface/GameplayCanvas/LevelComplete/NextLevelButton\n", 2,
                     "tap-at Interface/GameplayCanvas/LevelComplete/NextLevelButton",
                     "is not on the screen"},
        FailingCheck{"boot\nuntil-scene Level1 0.5\n", 2, "until-scene Level1 0.5",
                     "the active scene is still \"menu\" after 0.5 s"},
        FailingCheck{"boot\nempty-gun\n", 2, "empty-gun", "no player in the scene \"menu\""},
        FailingCheck{"boot\nexpect-opened \"https://example.com/\"\n", 2,
                     "expect-opened \"https://example.com/\"", "no address was opened"},
        FailingCheck{"boot\nframes 3\nexpect-event Level1Started\n", 3,
                     "expect-event Level1Started", "no event was sent"},
        FailingCheck{"setting game.speed 2\nboot\n", 1, "setting game.speed 2",
                     "'game.speed' is not a settings key; did you mean game."},
        FailingCheck{"setting engine.frame_second 0.02\nboot\n", 1,
                     "setting engine.frame_second 0.02", "did you mean engine.frame_seconds?"},
        FailingCheck{"setting engine.frame_seconds nan\nboot\n", 1,
                     "setting engine.frame_seconds nan", "takes a number"},
        FailingCheck{"setting engine.async_load_frames 2.5\nboot\n", 1,
                     "setting engine.async_load_frames 2.5", "whole number"},
        FailingCheck{"setting callerid.setup_result 5\nboot\n", 1,
                     "setting callerid.setup_result 5", "'callerid.setup_result' must lie"},
        FailingCheck{"setting ads.sdk.adapters_ready yes\nboot\n", 1,
                     "setting ads.sdk.adapters_ready yes", "takes true or false"}));

// Each `expect-log` that matches moves the search on past the line it found. That is why the
// reversed pair fails, and why asking twice for a line logged once fails the second time.
// `expect-no-log` looks from the same place: after "Initializing Admob" has matched, the earlier
// "Consent form loaded" no longer counts against it, but with no match before it, it does.
TEST_F(ScenarioRunnerTest, ExpectLogFindsLinesInTheOrderTheyWereLogged) {
  struct Case {
    const char* checks;
    bool passes;
    int failedLine;  // 0 when it passes
  };
  // The menu logs "Consent form loaded" before "Initializing Admob".
  const Case cases[] = {
      {"expect-log \"Consent form loaded\"\nexpect-log \"Initializing Admob\"\n", true, 0},
      {"expect-log \"Initializing Admob\"\nexpect-log \"Consent form loaded\"\n", false, 4},
      {"expect-log \"Consent form loaded\"\nexpect-log \"Consent form loaded\"\n", false, 4},
      {"expect-log info \"Initializing Admob\"\n", true, 0},
      {"expect-log error \"Initializing Admob\"\n", false, 3},
      {"expect-log \"Initializing Admob\"\nexpect-no-log \"Consent form loaded\"\n", true, 0},
      {"expect-no-log \"Consent form loaded\"\n", false, 3},
  };
  for (const Case& c : cases) {
    // A second of frames: the consent service answers after 0.1 s of the
    // simulated clock, the ads SDK starts after it.
    const ScenarioRunner::Outcome outcome = Run(std::string("boot\nframes 60\n") + c.checks);
    EXPECT_EQ(outcome.passed, c.passes) << c.checks << report.str();
    EXPECT_EQ(outcome.line, c.failedLine) << c.checks;
  }
}

TEST_F(ScenarioRunnerTest, AMalformedScriptIsRefusedWholeBeforeAnythingRuns) {
  const ScenarioRunner::Outcome outcome =
      Run("boot\nexpect-scene nowhere\nframes many\nexpect-text A B\n");
  EXPECT_FALSE(outcome.passed);
  // The outcome holds the first malformed line only; the report lists both, so that an author can
  // mend them in one go.
  EXPECT_EQ(outcome.line, 3);
  EXPECT_EQ(outcome.checksPassed, 0);
  // Malformed lines count as bad input, as a refused setting does, which tells them apart from a
  // check that ran and failed.
  EXPECT_TRUE(outcome.badInput);
  EXPECT_THAT(report.str(), HasSubstr("test.scenario:3: malformed: 'frames': 'many'"));
  EXPECT_THAT(report.str(), HasSubstr("test.scenario:4: malformed: 'expect-text'"));
  EXPECT_THAT(report.str(), HasSubstr("2 malformed line(s); nothing ran"));
  // The failing check on line 2 never ran.
  EXPECT_THAT(report.str(), Not(HasSubstr("found:")));
}

// The first script fails on purpose at its last line, so that the count of living enemies can be
// read from the finding. The second plays the level to its end.
TEST_F(ScenarioRunnerTest, ShortcutsReachTheLevelThroughTheKitAndTheEventsAreRead) {
  const ScenarioRunner::Outcome outcome =
      Run(std::string("boot\nframes 5\ntap ") + kPlay +
          "\nuntil-scene Level1 10\nframes 60\n"
          "expect-event Level1Started\n"
          "expect-text Interface/GameplayCanvas/HUD/PistolAmmo \"24\"\n"
          "empty-gun\nframes 2\n"
          "expect-text Interface/GameplayCanvas/HUD/PistolAmmo \"0\"\n"
          "expect-active Interface/AdsCanvas/AdPopUps/AmmoPopUp true\n"
          "kill-enemies 5\n");
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.line, 12);
  EXPECT_EQ(outcome.found, "only 3 enemy(ies) alive") << report.str();
  // The event, the two ammo texts and the pop-up: all the checks ahead of the failing line held.
  EXPECT_EQ(outcome.checksPassed, 4);

  // `kill-enemies 1` takes one of the three, so the HUD must read 2. Without a number the command
  // takes all that are left, which completes the level. The two seconds after it give the panel,
  // the event and the store time to follow.
  EXPECT_TRUE(Run(std::string("boot\nframes 5\ntap ") + kPlay +
                  "\nuntil-scene Level1 10\n"
                  "kill-enemies 1\nframes 2\n"
                  "expect-text Interface/GameplayCanvas/HUD/EnemiesLeft \"2\"\n"
                  "expect-no-log \"missing reference\"\n"
                  "kill-enemies\nseconds 2\n"
                  "expect-active Interface/GameplayCanvas/LevelComplete true\n"
                  "expect-event Level1Started\n"
                  "expect-event Level1Completed NumberOfDeaths=0\n"
                  "expect-store Level1 3\n")
                  .passed)
      << report.str();
}

TEST_F(ScenarioRunnerTest, ExpectEventComparesTheGivenParametersAndKeepsOrder) {
  const std::string level = std::string("boot\nframes 5\ntap ") + kPlay +
                            "\nuntil-scene Level1 10\nframes 60\nkill-enemies\nseconds 2\n";
  // The event is sent with `NumberOfDeaths=0`, as the test above shows, so the name matches and
  // only the value differs.
  const ScenarioRunner::Outcome wrongValue =
      Run(level + "expect-event Level1Completed NumberOfDeaths=1\n");
  EXPECT_FALSE(wrongValue.passed);
  EXPECT_THAT(wrongValue.found, HasSubstr("Level1Started"));
  // The finding lists the events that were sent along with their parameters, including ones the
  // check did not name, such as `NumberOfAmmoWatches`.
  EXPECT_THAT(wrongValue.found, HasSubstr("Level1Completed(NumberOfAmmoWatches=0"));

  const ScenarioRunner::Outcome outOfOrder =
      Run(level + "expect-event Level1Completed\nexpect-event Level1Started\n");
  EXPECT_FALSE(outOfOrder.passed);
  EXPECT_EQ(outOfOrder.line, 9);
}

TEST_F(ScenarioRunnerTest, AnAndroidRunShowsItsAdsAfterAnotherInTheSameProcess) {
  // The monkey replays its steps in the process that played them: every run
  // makes its own Java side, and each watches its ads with its own
  // app-not-responding supervisor.
  const std::string script =
      "platform android\ncallerid result 0\nsetting callerid.answer_delay_seconds 0\n"
      "setting ads.sdk.show_seconds 1\nboot\ninvariants on\nframes 10\n"
      "tap Interface/GameplayCanvas/MainMenu/PlayButton\nuntil-scene Level1 10\nframes 30\n"
      "empty-gun\nframes 2\ntap Interface/AdsCanvas/AdPopUps/AmmoPopUp/AmmoAdButton\n"
      "seconds 3\nexpect-log info \"Ammo ad watched\"\n";
  // The second pass is the one that matters: anything the first left behind in the process would
  // show there. Within a run, `platform android` overrides the desktop named in the settings file,
  // and the ad lasts 1 s, so the 3 s wait outlasts it before the log is read.
  for (int run = 1; run <= 2; ++run) {
    const ScenarioRunner::Outcome outcome = Run(script);
    EXPECT_TRUE(outcome.passed) << "run " << run << ":\n" << report.str();
  }
}

}  // namespace
