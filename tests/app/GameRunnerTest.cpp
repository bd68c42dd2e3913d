// The headless main job and the settings it starts from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/ANRSupervisorManager.h"
#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "game/GameRunner.h"
#include "game/Settings.h"
#include "game/content/LevelLayouts.h"
#include "platform/engine/Engine.h"
#include "platform/storage/SqliteIntStore.h"
#include "support/FakeOpener.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"
#include "ui/RateUsButtons.h"

using ::testing::HasSubstr;

namespace {

using testing_support::TempDir;

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is returned. That lets a caller pass the result straight to Settings::Load. Opening also
// truncates, so a loop that reuses one name such as bad.toml never reads remains of the case
// before.
std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

// Only the save file is set, so everything else here runs on the built-in defaults. The runner
// stays in scope until the last check because SceneManagement and Locator are asked through static
// functions about the world the runner made.
TEST(GameRunnerTest, HeadlessRunStartsTheFirstSceneWithTheLocatorAndReports) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  std::ostringstream out;
  game::HeadlessRunner runner(settings);
  // RunHeadless returns the number of errors counted so far, the figure errorCount() gives later,
  // so 0 means that start-up and all 30 frames logged nothing that counts.
  EXPECT_EQ(runner.RunHeadless(30, out), 0);
  EXPECT_THAT(out.str(), HasSubstr("first scene: \"menu\" (build index 0)"));
  // With the default frame length, 30 frames make 0.5 s, which is 1/60 s for each frame. A change
  // of that default shows up here.
  EXPECT_THAT(out.str(), HasSubstr("ran 30 frame(s): 0.5 s of game time"));
  EXPECT_EQ(game::SceneManagement::Name(), "menu");
  EXPECT_TRUE(game::Locator::Exists());
  EXPECT_TRUE(std::filesystem::exists(settings.saveFile));
}

// This test starts from the shipped settings and overrides only what would tie it to the machine
// or slow it down: the two output files go into the temporary folder and the simulated delays
// shrink.
TEST(GameRunnerTest, AsAnAndroidAppTheMenuRunsTheCallerIdSetupAndReportsIt) {
  TempDir dir;
  game::Settings settings = game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) /
                                                 "settings.toml");  // the shipped settings
  settings.saveFile = dir.path() / "player.db";
  settings.eventLog = dir.path() / "events.jsonl";
  // The run below lasts five frames, and the caller-ID answer and the loaded ad must both have
  // arrived by then for the report to mention them. That is why this delay and the two ad delays
  // are cut to almost nothing.
  settings.callerId.answerDelaySeconds = 0.01;
  settings.ads.initDelaySeconds = 0.0;
  settings.ads.loadLatencySeconds = 0.0;
  // This is an ASSERT because the rest depends on it: on another platform the texts expected below
  // would fail one after another and hide the real cause.
  ASSERT_EQ(settings.engine.platform, engine::RuntimePlatform::Android);
  std::ostringstream out;
  game::HeadlessRunner runner(settings);
  EXPECT_EQ(runner.RunHeadless(5, out), 0);
  EXPECT_THAT(out.str(), HasSubstr("on android"));
  EXPECT_THAT(out.str(), HasSubstr("caller-ID: setup done, registered; rewards come without ads"));
  // The EU detection asked the host's own web services over loopback HTTP.
  EXPECT_THAT(out.str(),
              HasSubstr("ads: SDK initialised, a rewarded ad is loaded; the device is in the EU"));
}

// The refusal has to come from the GameRunner constructor, before any frame is run. ADD_FAILURE is
// reached only when nothing was thrown, and an exception that is not a std::runtime_error passes
// the handler and is reported by GoogleTest itself.
TEST(GameRunnerTest, ABrokenCallerIdClientConfigurationStopsStartUp) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  // The file exists and is well-formed JSON, so it is the content that is refused and not a
  // missing path. The message must name the file so that a player of the tool knows which one to
  // mend.
  settings.callerId.clientConfig = writeFile(dir.path() / "client.json", R"({"clientId": ""})");
  try {
    game::GameRunner runner(settings);
    ADD_FAILURE() << "started with an invalid client configuration";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("client.json"));
  }
}

// The level files come from the settings' folder when it names one: a copy
// whose fifth level is spoilt stops start-up naming the copy's file.
TEST(GameRunnerTest, TheLevelsAreReadFromTheSettingsFolder) {
  TempDir dir;
  const std::filesystem::path levels = dir.path() / "levels";
  // With default options the copy creates the target folder and takes the files directly inside
  // the source. The other levels therefore stay as they were, and only the file overwritten next
  // differs.
  std::filesystem::copy(game::LevelLayouts::Folder(), levels);
  // Only the level's name is left in the file, so the reader gets as far as the absent
  // threeStarsTime and reports that key.
  writeFile(levels / "level05.json", R"({"level": "Level5"})");
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  settings.eventLog = dir.path() / "events.jsonl";
  settings.levelsDir = levels;
  try {
    game::GameRunner runner(settings);
    ADD_FAILURE() << "started with a spoilt level file in " << levels;
  } catch (const std::runtime_error& error) {
    // The full path is compared, not just level05.json: a message with the bare name would not
    // tell whether the copy or the build's own folder had been read.
    EXPECT_THAT(error.what(), HasSubstr((levels / "level05.json").string() + ": threeStarsTime"));
  }
}

// Both rounds share one save file and nothing else. The first finds no file and takes the
// first-time route into the level; its runner is destroyed at the end of the round, so the second
// finds the stored progress and has to choose the level instead.
TEST(GameRunnerTest, DemoWinsTheFirstLevelOnAFreshInstallAndAgainOnTheNextRun) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  for (const char* expected : {"first time: straight to the first level",
                               "the first level chosen, as on the level select"}) {
    std::ostringstream out;
    game::HeadlessRunner runner(settings);
    // The frames run here bring the menu up before PlayFirstLevel takes over. The result is not
    // looked at because errorCount() below covers both phases of the round.
    runner.RunHeadless(10, out);
    EXPECT_TRUE(runner.PlayFirstLevel(120.0, out)) << out.str();
    EXPECT_THAT(out.str(), HasSubstr(expected));
    EXPECT_EQ(runner.errorCount(), 0) << out.str();
  }
  // No event log was named in these settings, so finding events.jsonl here shows that the default
  // places it in the save file's folder.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "events.jsonl"));
}

// The inner block destroys the first runner before the second opens the same file. The value read
// back has therefore come through the file and not from memory the two might share.
TEST(GameRunnerTest, StoredDataOutlivesTheRun) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  {
    game::GameRunner runner(settings);
    runner.engine().store().setInt("Level3", 2);
  }
  game::GameRunner again(settings);
  // The fallback 0 differs from the stored 2, so a lost key cannot pass for a kept one.
  EXPECT_EQ(again.engine().store().getInt("Level3", 0), 2);
}

// Each key is read on its own and a missing one leaves its default alone. The platform stands
// under [game] in the file but lands in the engine options of the struct, next to the values of
// the [engine] section.
TEST(SettingsTest, KeysLeftOutKeepTheDefaultsAndValuesAreRead) {
  TempDir dir;
  const game::Settings defaults =
      game::Settings::Load(writeFile(dir.path() / "empty.toml", "# nothing set\n"));
  EXPECT_EQ(defaults.engine.platform, engine::RuntimePlatform::Desktop);
  EXPECT_EQ(defaults.engine.asyncLoadFrames, 3);

  const auto file = writeFile(dir.path() / "s.toml",
                              "[game]\nplatform = \"android\"\nsave_file = \"/tmp/x.db\"\n"
                              "[engine]\nasync_load_frames = 5\nframe_seconds = 0.02\n");
  const game::Settings read = game::Settings::Load(file);
  EXPECT_EQ(read.engine.platform, engine::RuntimePlatform::Android);
  EXPECT_EQ(read.saveFile, "/tmp/x.db");
  EXPECT_EQ(read.engine.asyncLoadFrames, 5);
  EXPECT_DOUBLE_EQ(read.engine.frameSeconds, 0.02);
  const game::Settings page =
      game::Settings::Load(writeFile(dir.path() / "page.toml", "[game]\nplatform = \"web\"\n"));
  EXPECT_EQ(page.engine.platform, engine::RuntimePlatform::Web);
}

// ResolvedLevelsDir chooses between the folder the settings name and the build's own. It hands the
// named path on as written: nothing here creates /tmp/mylevels, since a folder's usability is a
// matter for CheckPaths.
TEST(SettingsTest, TheLevelsFolderIsTheBuildsOwnUnlessTheSettingsNameOne) {
  TempDir dir;
  // empty.toml is never written. Parse works on the text it is given and accepts a path to a file
  // that does not exist, unlike Load.
  const game::Settings defaults = game::Settings::Parse("", dir.path() / "empty.toml");
  EXPECT_EQ(defaults.ResolvedLevelsDir(), game::LevelLayouts::Folder());
  const game::Settings read = game::Settings::Load(
      writeFile(dir.path() / "s.toml", "[game]\nlevels_dir = \"/tmp/mylevels\"\n"));
  EXPECT_EQ(read.ResolvedLevelsDir(), "/tmp/mylevels");
  // ThrowsMessage calls the lambda itself, so writing the file and loading it both happen inside
  // the matcher. The same s.toml is overwritten, this time with a number where a path belongs.
  EXPECT_THAT(
      [&] { game::Settings::Load(writeFile(dir.path() / "s.toml", "[game]\nlevels_dir = 3\n")); },
      ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("'game.levels_dir'")));
}

TEST(SettingsTest, CallerIdAndWatchdogValuesAreRead) {
  TempDir dir;
  const game::Settings defaults = game::Settings::Parse("", dir.path() / "empty.toml");
  EXPECT_EQ(defaults.callerId.setupResult, -1);
  EXPECT_TRUE(defaults.callerId.unregisterSucceeds);
  EXPECT_DOUBLE_EQ(defaults.anr.timeoutSeconds, 5.0);
  EXPECT_EQ(defaults.ResolvedCallerIdConfig(),
            std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "callerid_client.json");

  // The delay is written as the whole number 0 although the setting is a floating-point one:
  // numbers with a fraction and without are both taken there. The same does not hold the other way
  // round, as the refusal of -1.5 for setup_result in the next test shows.
  const auto file = writeFile(dir.path() / "s.toml",
                              "[callerid]\nsetup_result = -2\nanswer_delay_seconds = 0\n"
                              "unregister_succeeds = false\ngdpr_country = true\n"
                              "client_config = \"/tmp/client.json\"\n"
                              "[anr]\ntimeout_seconds = 0.5\n");
  const game::Settings read = game::Settings::Load(file);
  EXPECT_EQ(read.callerId.setupResult, -2);
  EXPECT_DOUBLE_EQ(read.callerId.answerDelaySeconds, 0.0);
  EXPECT_FALSE(read.callerId.unregisterSucceeds);
  // consent_succeeds is not in the file, so it keeps its default even though other keys of the
  // same section were set.
  EXPECT_TRUE(read.callerId.consentSucceeds);
  EXPECT_TRUE(read.callerId.gdprCountry);
  EXPECT_EQ(read.ResolvedCallerIdConfig(), "/tmp/client.json");
  EXPECT_DOUBLE_EQ(read.anr.timeoutSeconds, 0.5);
}

// Each text must be refused with a message that holds the given fragment. Mostly that is the full
// key; a syntax error has no key to name and is placed by its line, and one ad unit case looks for
// the rule on digits instead.
TEST(SettingsTest, BadValuesAreRefusedNamingTheKey) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The ad unit cases each break one thing. In 012345678901234x the length is 16 but the last
  // character is no digit, while 01234567890 follows a good first part and has eleven digits where
  // the case before has ten. The numbers lie outside their ranges, such as a fill rate of 1.5
  // where 1 is the most.
  const Case cases[] = {
      {"[game]\nplatform = \"ios\"\n", "game.platform"},
      {"[engine]\nframe_seconds = \"fast\"\n", "engine.frame_seconds"},
      {"[engine]\nasync_load_frames = 0\n", "engine.async_load_frames"},
      {"[engine\n", "line 1"},
      {"[callerid]\nsetup_result = 5\n", "callerid.setup_result"},
      {"[callerid]\nsetup_result = -1.5\n", "callerid.setup_result"},
      {"[callerid]\ngdpr_country = \"yes\"\n", "callerid.gdpr_country"},
      {"[anr]\ntimeout_seconds = 0\n", "anr.timeout_seconds"},
      {"[ads]\nad_unit_id = \"ca-app-pub-1234/5678\"\n", "ads.ad_unit_id"},
      {"[ads]\nad_unit_id = \"ca-app-pub-012345678901234x/0123456789\"\n", "16 digits"},
      {"[ads]\nad_unit_id = \"ca-app-pub-0123456789012345/01234567890\"\n", "ads.ad_unit_id"},
      {"[ads]\ngeolocation_base_url = \"https://geo.example\"\n", "ads.geolocation_base_url"},
      {"[ads]\npublic_ip_echo_url = \"file:///etc/passwd\"\n", "ads.public_ip_echo_url"},
      {"[ads.sdk]\nshow_clock = \"wall\"\n", "ads.sdk.show_clock"},
      {"[ads.sdk]\nfill_rate = 1.5\n", "ads.sdk.fill_rate"},
  };
  for (const Case& c : cases) {
    const auto file = writeFile(dir.path() / "bad.toml", c.text);
    try {
      game::Settings::Load(file);
      // All cases share this line, so the text itself goes into the message to tell which one was
      // wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.mentions)) << c.text;
    }
  }
}

// The addresses are followed along their whole way: built-in constants, shipped file, a file with
// other values, and finally the static getters of RateUsButtons that ApplyFeedback feeds. The
// defaults are held in two places, the code and the shipped file, and changing only one of them
// fails here.
TEST(SettingsTest, FeedbackAddressesHaveDefaultsAreReadAndReachTheRateUsPanel) {
  TempDir dir;
  const game::Settings defaults = game::Settings::Parse("", dir.path() / "empty.toml");
  EXPECT_EQ(defaults.feedback.supportMail, game::RateUsButtons::DefaultSupportMail);
  EXPECT_EQ(defaults.feedback.storePage, game::RateUsButtons::DefaultStorePage);
  // The shipped file states the same defaults.
  const game::Settings shipped =
      game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
  EXPECT_EQ(shipped.feedback.supportMail, defaults.feedback.supportMail);
  EXPECT_EQ(shipped.feedback.storePage, defaults.feedback.storePage);

  // The plus sign in the mail address and the query in the store page are legal parts that the
  // form checks on these keys must let through unchanged.
  const auto file = writeFile(dir.path() / "s.toml",
                              "[feedback]\nsupport_mail = \"help+game@studio.test\"\n"
                              "store_page = \"https://store.test/app?id=1\"\n");
  const game::Settings read = game::Settings::Load(file);
  EXPECT_EQ(read.feedback.supportMail, "help+game@studio.test");
  EXPECT_EQ(read.feedback.storePage, "https://store.test/app?id=1");

  engine::Engine host;  // the addresses are the game's
  read.ApplyFeedback();
  EXPECT_EQ(game::RateUsButtons::SupportMail(), "help+game@studio.test");
  EXPECT_EQ(game::RateUsButtons::StorePage(), "https://store.test/app?id=1");
  // Applying a second Settings object replaces what the first one set, so the last call decides.
  // It also leaves the defaults behind for whatever runs next in this process.
  defaults.ApplyFeedback();
  EXPECT_EQ(game::RateUsButtons::SupportMail(), game::RateUsButtons::DefaultSupportMail);
}

// Here every message must carry three things at once: the settings file's path, the key in single
// quotes and the reason. A new refusal in the settings reader should keep that shape.
TEST(SettingsTest, ValuesOfTheWrongKindAndUnknownNamesAreRefusedNamingTheFileAndKey) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* key;
    const char* expected;
  };
  // Several numbers sit just past a limit. 4294967296 is one more than the largest seed,
  // 4294967295. 9223372036854775807 has no exact double and would round to ...808, and
  // 9007199254740993 is 2^53 + 1, the first whole number a double skips, so the message has to
  // quote the text of the file, underscores and hexadecimal form included. In the inline table a
  // non-ASCII letter stands before the number, so byte and character positions on that line differ
  // in UTF-8.
  const Case cases[] = {
      // Not-a-number passes no range; neither does infinity.
      {"[engine]\nframe_seconds = nan\n", "engine.frame_seconds", "must lie between"},
      {"[engine]\nphysics_step_seconds = -nan\n", "engine.physics_step_seconds", "must lie"},
      {"[ads.sdk]\nfill_rate = nan\n", "ads.sdk.fill_rate", "must lie"},
      {"[anr]\ntimeout_seconds = inf\n", "anr.timeout_seconds", "must lie"},
      // true/false keys take true or false only.
      {"[callerid]\ngdpr_country = 1\n", "callerid.gdpr_country", "true or false"},
      {"[ads.sdk]\nadapters_ready = 0.0\n", "ads.sdk.adapters_ready", "true or false"},
      // Numbers take numbers; counts take whole numbers.
      {"[engine]\nframe_seconds = true\n", "engine.frame_seconds", "must be a number"},
      {"[engine]\nasync_load_frames = 2.5\n", "engine.async_load_frames", "whole number"},
      {"[engine]\nrandom_seed = 4294967296\n", "engine.random_seed", "must lie"},
      // Unknown keys and sections, with the nearest known name.
      {"[engine]\nframe_second = 0.02\n", "engine.frame_second",
       "did you mean engine.frame_seconds?"},
      {"[engin]\nframe_seconds = 0.02\n", "engin", "did you mean engine?"},
      {"[ads.sdkk]\nfill_rate = 1.0\n", "ads.sdkk", "did you mean ads.sdk?"},
      {"speed = 2\n", "speed", "not a settings key"},
      {"\"engine.frame_seconds\" = 0.5\n", "engine.frame_seconds", "quoted name"},
      {"engine = 3\n", "engine", "must be a section"},
      {"[[engine]]\nframe_seconds = 0.02\n", "engine", "must be a section"},
      {"[engine.frame_seconds]\nx = 1\n", "engine.frame_seconds", "must be a number"},
      // A whole number beyond a double's exact ones is refused, as written.
      {"[ads.sdk]\nfill_rate = 9223372036854775807\n", "ads.sdk.fill_rate",
       "must lie between 0 and 1, not 9223372036854775807"},
      {"[ads]\nsdk = { show_clock = \"\u00e9\", fill_rate = -9_007_199_254_740_993 }\n",
       "ads.sdk.fill_rate", "must lie between 0 and 1, not -9_007_199_254_740_993"},
      {"[anr]\ntimeout_seconds = 0x7FFF_FFFF_FFFF_FFFF # far too long\n", "anr.timeout_seconds",
       "must lie between 0.05 and 600, not 0x7FFF_FFFF_FFFF_FFFF"},
      {"[engine]\nrandom_seed = 1_000_000_000_000\n", "engine.random_seed",
       "must lie between 0 and 4294967295, not 1_000_000_000_000"},
  };
  for (const Case& c : cases) {
    const auto file = writeFile(dir.path() / "bad.toml", c.text);
    try {
      game::Settings::Load(file);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(file.string())) << c.text;
      // The quotes belong to the check: without them the key engin would be found inside the
      // suggestion engine, and a message naming the wrong section would pass.
      EXPECT_THAT(error.what(), HasSubstr(std::string("'") + c.key + "'")) << c.text;
      EXPECT_THAT(error.what(), HasSubstr(c.expected)) << c.text;
    }
  }
}

// Parse accepts all four texts, since it judges form only; CheckPaths is the step that looks at
// the disk. The file name my.toml is never created and serves as the name that the messages must
// begin with.
TEST(SettingsTest, TheFolderAndFileTheSettingsNameAreCheckedNamingTheFileAndKey) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "my.toml";
  struct Case {
    std::string text;
    std::string expected;  // empty when the paths can be used
  };
  // The cases go from a folder that is absent, to one that exists but holds no level file, to a
  // save file path taken by a folder. The last one passes although new.db does not exist yet: a
  // save file may still have to be created, while the levels must already be there.
  const Case cases[] = {
      {"[game]\nlevels_dir = \"" + (dir.path() / "absent").string() + "\"\n",
       "settings file " + file.string() + ": 'game.levels_dir' cannot be used: levels folder " +
           (dir.path() / "absent").string() + ": no such folder"},
      {"[game]\nlevels_dir = \"" + dir.path().string() + "\"\n",
       "settings file " + file.string() + ": 'game.levels_dir' cannot be used: levels folder " +
           dir.path().string() + ": no level file"},
      {"[game]\nsave_file = \"" + dir.path().string() + "\"\n",
       "settings file " + file.string() + ": 'game.save_file' names " + dir.path().string() +
           ", which is a folder, not a file"},
      {"[game]\nsave_file = \"" + (dir.path() / "new.db").string() + "\"\nlevels_dir = \"" +
           game::LevelLayouts::Folder().string() + "\"\n",
       ""},
  };
  for (const Case& c : cases) {
    const game::Settings settings = game::Settings::Parse(c.text, file);
    if (c.expected.empty()) {
      EXPECT_NO_THROW(settings.CheckPaths(file)) << c.text;
      continue;
    }
    EXPECT_THAT([&] { settings.CheckPaths(file); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(c.expected)))
        << c.text;
  }
}

// A path given on purpose must not quietly fall back to the defaults. The second case uses the
// temporary folder itself, which exists, so a mere test for existence would not be enough to
// refuse it.
TEST(SettingsTest, AFileThatIsMissingOrAFolderIsAnErrorNotTheDefaults) {
  TempDir dir;
  const struct {
    std::filesystem::path path;
    const char* expected;
  } cases[] = {{dir.path() / "absent.toml", "no such file"}, {dir.path(), "is a folder"}};
  for (const auto& c : cases) {
    try {
      game::Settings::Load(c.path);
      ADD_FAILURE() << "accepted: " << c.path;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.path.string()));
      EXPECT_THAT(error.what(), HasSubstr(c.expected));
    }
  }
}

// Load refuses unknown keys, so a successful load is itself the proof that each key of the shipped
// file is known. The two misspelt names each lack one character, the o of seconds and the
// underscore of fill_rate.
TEST(SettingsTest, EveryKeyOfTheShippedFileIsKnownAndTheNearestKeyIsSuggested) {
  const game::Settings shipped =
      game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
  EXPECT_EQ(shipped.engine.platform, engine::RuntimePlatform::Android);
  EXPECT_EQ(game::Settings::NearestKey("engine.frame_secnds"), "engine.frame_seconds");
  EXPECT_EQ(game::Settings::NearestKey("ads.sdk.fillrate"), "ads.sdk.fill_rate");
}

TEST(GameRunnerTest, HeadlessRunsRecordAddressesAndStartNoOpener) {
  TempDir dir;
  // The fake is declared before the runner, so it is in place when the engine is built and, by
  // reverse destruction, still there when the engine goes.
  const testing_support::FakeOpener fake;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  settings.eventLog = dir.path() / "events.jsonl";
  game::GameRunner runner(settings);
  runner.engine().application().openUrl("https://store.test/app");
  // That nothing was started can only be seen by waiting. Without the pause, an opener launched in
  // the background might simply not have reported yet when calls() is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The address must still be recorded: a headless run drops only the launch, not the request.
  EXPECT_EQ(runner.engine().application().openedUrls(),
            std::vector<std::string>{"https://store.test/app"});
  EXPECT_TRUE(fake.calls().empty());
}

// The texts are bare key lines; the loop puts the [feedback] heading before each one. Here the key
// is searched without quotes.
TEST(SettingsTest, FeedbackAddressesOfTheWrongFormStopStartUp) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"support_mail = 42", "feedback.support_mail", "text"},
      {"support_mail = \"support.studio.test\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"@studio.test\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"help@\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"a b@studio.test\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"a@b?x@c\"", "feedback.support_mail", "mail address"},
      {"store_page = true", "feedback.store_page", "text"},
      {"store_page = \"ftp://store.test/app\"", "feedback.store_page", "http"},
      {"store_page = \"store.test/app\"", "feedback.store_page", "http"},
      {"store_page = \"https://\"", "feedback.store_page", "http"},
      {"store_page = \"https://store.test/a b\"", "feedback.store_page", "http"},
      {"store_page = \"http://store.test/app\"", "feedback.store_page", "https://"},
      {"store_page = \"https://store.test/\\\"a\\\"\"", "feedback.store_page", "https://"},
      {"store_page = \"https://st ore.test/\"", "feedback.store_page", "https://"},
      {"store_page = \"https://store.test/\\u0007\"", "feedback.store_page", "control"},
      {"support_mail = \"help@studio\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"help@-studio.test\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"he..lp@studio.test\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"help;rm@studio.test\"", "feedback.support_mail", "mail address"},
      {"support_mail = \"help@studio.test\\n\"", "feedback.support_mail", "control"},
  };
  for (const Case& c : cases) {
    const auto file =
        writeFile(dir.path() / "bad.toml", std::string("[feedback]\n") + c.text + "\n");
    try {
      game::Settings::Load(file);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(file.string())) << c.text;
      EXPECT_THAT(error.what(), HasSubstr(c.key)) << c.text;
      EXPECT_THAT(error.what(), HasSubstr(c.expected)) << c.text;
    }
  }
}

}  // namespace

namespace {

// The game's progress and the SDK's table live in one SQLite file. Trouble in the SDK's table must
// not cost the player the progress: it has to be readable after start-up, and later writes must
// still reach the same file.
TEST(GameRunnerTest, AsAnAndroidAppADamagedSdkTableLeavesTheGamesProgressInTheLiveFile) {
  TempDir dir;
  game::Settings settings = game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) /
                                                 "settings.toml");  // the shipped settings
  settings.saveFile = dir.path() / "player.db";
  settings.eventLog = dir.path() / "events.jsonl";
  settings.callerId.answerDelaySeconds = 0.01;
  ASSERT_EQ(settings.engine.platform, engine::RuntimePlatform::Android);
  {
    // The block closes this store before the file is opened again below through the plain SQLite
    // interface.
    engine::SqliteIntStore game(settings.saveFile);
    game.setInt("Level3", 2);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(settings.saveFile.c_str(), &db), SQLITE_OK);
  // The table is made by hand before any runner has seen the file, so start-up meets a
  // callerid_sdk table that it did not create.
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE callerid_sdk (key TEXT PRIMARY KEY, value TEXT);"
                         "INSERT INTO callerid_sdk VALUES ('setup_done', 'yes');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The handle is closed before the runner starts, so no second connection is left on the file to
  // influence how start-up judges it.
  sqlite3_close(db);
  {
    game::GameRunner runner(settings);
    EXPECT_EQ(runner.engine().store().getInt("Level3", 0), 2);
    runner.engine().store().setInt("Level4", 1);
  }
  // The progress must have stayed where it was, so no file with .corrupt- in its name may stand
  // beside player.db after the run.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(".corrupt-")));
  }
  engine::SqliteIntStore reopened(settings.saveFile);
  EXPECT_EQ(reopened.getInt("Level3", 0), 2);
  EXPECT_EQ(reopened.getInt("Level4", 0), 1);
}

// Off Android (the desktop, a browser's page) no app-not-responding
// supervisor exists: each ad's start and stop of it log an error line by
// design, which tells of nothing wrong. As an Android app the supervisor is
// made at start-up, so the same line there is a fault. Only Android has a
// Java side to talk to.
TEST(GameRunnerTest, TheErrorCountLeavesOutOnlyTheLinesExpectedOnItsPlatform) {
  for (const auto platform : {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android,
                              engine::RuntimePlatform::Web}) {
    const bool android = platform == engine::RuntimePlatform::Android;
    SCOPED_TRACE(engine::nameOf(platform));
    TempDir dir;
    game::Settings settings;
    settings.engine.platform = platform;
    settings.saveFile = dir.path() / "player.db";
    game::HeadlessRunner runner(settings);
    std::ostringstream out;
    // The count after one frame is the base line, so the checks below measure only the lines this
    // test logs itself.
    const int before = runner.RunHeadless(1, out);
    EXPECT_EQ(runner.android() != nullptr, android) << "the Java side";
    // The closing newline makes the platform's name the end of its line, so a longer name that
    // merely starts the same way does not match.
    EXPECT_NE(out.str().find(" on " + std::string(engine::nameOf(platform)) + "\n"),
              std::string::npos)
        << out.str();
    engine::Log::error(game::ANRSupervisorManager::kNotInitialized);
    engine::Log::error(game::ANRSupervisorManager::kNotInitialized);
    // Two of the special lines count as 2 on Android and 0 elsewhere. The ordinary error that
    // follows counts on every platform, which gives 3 and 1; a filter that dropped too much would
    // show there.
    EXPECT_EQ(runner.errorCount(), before + (android ? 2 : 0));
    engine::Log::error("Level1: no level controller");
    EXPECT_EQ(runner.errorCount(), before + (android ? 3 : 1));
  }
}

// A folder with the save file's name makes the path unusable without depending on access rights.
// The run must go on, say why its data will not last, and still answer reads with what was written
// during the run.
TEST(GameRunnerTest, ASaveFileThatCannotBeUsedIsNamedWithTheReasonAndTheRunPlaysFromMemory) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  std::filesystem::create_directory(settings.saveFile);
  std::ostringstream out;
  {
    game::HeadlessRunner runner(settings);
    runner.RunHeadless(5, out);
    runner.engine().store().setInt("Level3", 2);
    EXPECT_EQ(runner.engine().store().getInt("Level3", 0), 2);
  }
  EXPECT_THAT(out.str(), HasSubstr("(unusable: it is not a file: a folder has its name; this run "
                                   "keeps its data in memory)"));
  // The folder that was in the way is left as found, neither removed nor replaced by a file.
  EXPECT_TRUE(std::filesystem::is_directory(settings.saveFile));
}

}  // namespace
