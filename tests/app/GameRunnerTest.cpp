// The headless main job and the settings it starts from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameRunner.h"
#include "app/Settings.h"
#include "core/Locator.h"
#include "core/SceneManagement.h"

using ::testing::HasSubstr;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stagestrike-app-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

TEST(GameRunnerTest, HeadlessRunStartsTheFirstSceneWithTheLocatorAndReports) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  std::ostringstream out;
  game::GameRunner runner(settings);
  EXPECT_EQ(runner.RunHeadless(30, out), 0);
  EXPECT_THAT(out.str(), HasSubstr("first scene: \"menu\" (build index 0)"));
  EXPECT_THAT(out.str(), HasSubstr("ran 30 frame(s): 0.5 s of game time"));
  EXPECT_EQ(game::SceneManagement::Name(), "menu");
  EXPECT_TRUE(game::Locator::Exists());
  EXPECT_TRUE(std::filesystem::exists(settings.saveFile));
}

TEST(GameRunnerTest, StoredDataOutlivesTheRun) {
  TempDir dir;
  game::Settings settings;
  settings.saveFile = dir.path() / "player.db";
  {
    game::GameRunner runner(settings);
    runner.engine().store().setInt("Level3", 2);
  }
  game::GameRunner again(settings);
  EXPECT_EQ(again.engine().store().getInt("Level3", 0), 2);
}

TEST(SettingsTest, MissingFileGivesTheDefaultsAndValuesAreRead) {
  TempDir dir;
  const game::Settings defaults = game::Settings::Load(dir.path() / "absent.toml");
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
}

TEST(SettingsTest, BadValuesAreRefusedNamingTheKey) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"[game]\nplatform = \"ios\"\n", "game.platform"},
      {"[engine]\nframe_seconds = \"fast\"\n", "engine.frame_seconds"},
      {"[engine]\nasync_load_frames = 0\n", "engine.async_load_frames"},
      {"[engine\n", "line 1"},
  };
  for (const Case& c : cases) {
    const auto file = writeFile(dir.path() / "bad.toml", c.text);
    try {
      game::Settings::Load(file);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.mentions)) << c.text;
    }
  }
}

}  // namespace
