/*
 * Checks where the game's analytics events go: to whichever service is installed, into a recorder
 * in memory, or into a log file with one JSON object per line. Events are sent through
 * customEvent() and read back from the recorder's list or from the file. Both stores keep
 * parameters in the order given and stamp each event with the running engine's game time, or 0
 * when no engine runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/EventLogAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Engine.h"

namespace analytics_testing {
namespace {

using analytics::AnalyticsService;
using analytics::EventParameters;

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives each test a log path of its own, built from the test's name, so tests running side by side
// do not share a file.
class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path =
        std::filesystem::temp_directory_path() /
        ("analytics-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".jsonl");
    // The log appends, so a file left by an interrupted run would add lines to the counts.
    std::filesystem::remove(path);
  }
  void TearDown() override { std::filesystem::remove(path); }

  std::filesystem::path path;
};

TEST(AnalyticsServiceCurrent, DefaultsToARecorderAndFollowsWhatIsInstalled) {
  engine::Engine host;  // the service is the game's
  AnalyticsService::install(nullptr);
  auto* fallback = dynamic_cast<analytics::RecordingAnalytics*>(&AnalyticsService::current());
  ASSERT_NE(fallback, nullptr);
  // The fallback recorder is one object that lasts beyond a single installation, so it may hold
  // earlier events; it is emptied here and again at the end.
  fallback->clear();

  auto installed = std::make_shared<analytics::RecordingAnalytics>();
  AnalyticsService::install(installed);
  AnalyticsService::current().customEvent("Level1Started");
  EXPECT_EQ(installed->names(), std::vector<std::string>{"Level1Started"});
  EXPECT_TRUE(fallback->events().empty());

  AnalyticsService::install(nullptr);
  AnalyticsService::current().customEvent("Level2Started");
  // Removing the installed service brings back the same fallback object, not a new one.
  EXPECT_EQ(&AnalyticsService::current(), fallback);
  EXPECT_EQ(fallback->names(), std::vector<std::string>{"Level2Started"});
  EXPECT_EQ(installed->events().size(), 1u);
  fallback->clear();
}

TEST(RecordingAnalytics, KeepsNamesParametersInOrderAndTheGameTime) {
  analytics::RecordingAnalytics recorder;
  // Sent before any engine exists, which is why its time is expected to be exactly 0.
  recorder.customEvent("NoEngine");
  {
    engine::Engine host;
    host.runFor(0.25);
    // "b" comes twice and ahead of "a": a map would sort the names and merge the repeats, while
    // the recorder must keep all three entries as given.
    recorder.customEvent("Level3Completed", {{"b", 2}, {"a", 1}, {"b", 3}});
    EXPECT_DOUBLE_EQ(recorder.events().back().time, host.time().time());
  }
  ASSERT_EQ(recorder.events().size(), 2u);
  EXPECT_EQ(recorder.events()[0].time, 0.0);
  EXPECT_TRUE(recorder.events()[0].parameters.empty());
  const EventParameters expected{{"b", 2}, {"a", 1}, {"b", 3}};
  EXPECT_EQ(recorder.events()[1].parameters, expected);
  // Compared loosely because the engine is gone by now; the exact time was checked while it still
  // ran.
  EXPECT_GT(recorder.events()[1].time, 0.2);
}

TEST_F(EventLogTest, WritesOneFlushedJsonLinePerEventWithParametersInOrder) {
  engine::Engine host;
  analytics::EventLogAnalytics log(path.string());
  host.runFor(0.5);
  log.customEvent("Level3Started");
  // Readable while the service still runs: every line is flushed.
  ASSERT_EQ(ReadLines(path).size(), 1u);
  log.customEvent(
      "Level3Completed",
      {{"NumberOfDeaths", 0}, {"NumberOfDeathWatches", 2}, {"NumberOfAmmoWatches", -1}});

  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  // Written by the same JSON library so that the digits match the file's. One string serves both
  // lines, since no frame runs between the two events.
  const std::string time = nlohmann::json(host.time().time()).dump();
  EXPECT_EQ(lines[0], R"({"time":)" + time + R"(,"event":"Level3Started","parameters":{}})");
  EXPECT_EQ(lines[1], R"({"time":)" + time +
                          R"(,"event":"Level3Completed","parameters":{"NumberOfDeaths":0,)"
                          R"("NumberOfDeathWatches":2,"NumberOfAmmoWatches":-1}})");
  const auto parsed = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_DOUBLE_EQ(parsed["time"].get<double>(), host.time().time());
}

TEST_F(EventLogTest, AppendsToWhatTheFileAlreadyHoldsAndEscapesNames) {
  {
    // The inner scope closes this stream, so its line is in the file before the log opens it.
    std::ofstream earlier(path);
    earlier << R"({"time":0,"event":"Earlier","parameters":{}})" << '\n';
  }
  {
    analytics::EventLogAnalytics log(path.string());
    log.customEvent("Grenade \"ad\" Watched");
    log.customEvent("Level12Completed", {{"zeta", 1}, {"alpha", 2}});
  }
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "Earlier");
  const auto quoted = nlohmann::ordered_json::parse(lines[1]);
  // Parsing undoes the escaping, so the name must come back exactly as it was sent.
  EXPECT_EQ(quoted["event"], "Grenade \"ad\" Watched");
  EXPECT_EQ(quoted["time"], 0.0) << "no engine runs";
  // ordered_json keeps the order of the text. Plain json sorts its keys and would give "alpha"
  // before "zeta" whatever the file held.
  const auto ordered = nlohmann::ordered_json::parse(lines[2]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered["parameters"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha"}));
}

TEST_F(EventLogTest, AFileThatCannotBeOpenedIsAnError) {
  // The folder in the middle does not exist, so the file cannot be created. The constructor itself
  // must throw, before any event is sent.
  EXPECT_THROW(analytics::EventLogAnalytics((path / "missing-folder" / "events.jsonl").string()),
               std::runtime_error);
}

}  // namespace
}  // namespace analytics_testing
