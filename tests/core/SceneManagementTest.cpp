// The scene catalogue: level names and numbers, and the facade over the
// host's scene loading.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/Levels.h"
#include "core/SceneManagement.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

using game::Levels;
using game::SceneManagement;

namespace {

// For each fixture test, registers a small build of empty scenes with the host, then checks what
// the facade reports about the active scene after loads by name, by index, in the background and
// added to the current one. The last test uses no fixture: it pins the level values, their
// conversion to and from names, and the play order, and checks that the facade takes those names
// for levels.
class SceneManagementTest : public testing_support::EngineTest {
 protected:
  SceneManagementTest() {
    // The order here sets the build index, counted from 0: Level7 is fifth, so its index is 4.
    // Adding a name changes the expected count of 11, and adding one before Level7 shifts its
    // index too.
    for (const char* name : {"menu", "Lvl_Select", "Tutorial", "Level1", "Level7", "Level10",
                             "Level12", "tutorial", "Lvl_S", "Stage9", "Menu2"}) {
      host->scenes().addToBuild(name, [](engine::Engine&) {});
    }
  }
};

TEST_F(SceneManagementTest, LevelTestAndNumberOfTheActiveScene) {
  struct Case {
    const char* scene;
    bool isLevel;
    int levelIndex;
    bool isTutorial;
  };
  // Stage9 counts as level 9 although its name does not start with "Level", and case matters for
  // the tutorial: "tutorial" is not "Tutorial".
  const Case cases[] = {
      {"menu", false, -1, false},    {"Lvl_Select", false, -1, false},
      {"Tutorial", false, -1, true}, {"tutorial", false, -1, false},
      {"Level1", true, 1, false},    {"Level7", true, 7, false},
      {"Level10", true, 10, false},  {"Level12", true, 12, false},
      {"Lvl_S", false, -1, false},   {"Stage9", true, 9, false},
  };
  for (const Case& c : cases) {
    SceneManagement::Load(c.scene);
    ASSERT_EQ(SceneManagement::Name(), c.scene);
    EXPECT_EQ(SceneManagement::IsLevel(), c.isLevel) << c.scene;
    EXPECT_EQ(SceneManagement::LevelIndex(), c.levelIndex) << c.scene;
    EXPECT_EQ(SceneManagement::IsTutorial(), c.isTutorial) << c.scene;
  }
}

TEST_F(SceneManagementTest, ActiveSceneIndexAndCountsComeFromTheHost) {
  SceneManagement::Load(4);
  EXPECT_EQ(SceneManagement::Name(), "Level7");
  EXPECT_EQ(SceneManagement::Index(), 4);
  EXPECT_EQ(SceneManagement::Active().buildIndex, 4);
  EXPECT_EQ(SceneManagement::Count(), 11);
  EXPECT_EQ(SceneManagement::SceneCountInBuildSettings(), 11);
  EXPECT_EQ(SceneManagement::MenuIndex(), -1) << "the build has \"menu\", not \"Menu\"";
}

TEST_F(SceneManagementTest, BackgroundLoadByNameIsForwardedToTheHost) {
  engine::AsyncLoad load = SceneManagement::LoadAsync("Lvl_Select");
  // The load finishes over host frames, so the loop ticks until it is done; the limit of ten keeps
  // a stuck load from hanging the test.
  for (int i = 0; i < 10 && !load.isDone(); ++i) host->tick();
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(SceneManagement::Name(), "Lvl_Select");
  SceneManagement::Load("Level1", engine::LoadMode::Add);
  EXPECT_EQ(SceneManagement::Name(), "Lvl_Select") << "an added scene does not become active";
}

TEST(LevelsTest, ValuesAndNamesAreExactlyTheBuildsLevels) {
  EXPECT_EQ(static_cast<int>(Levels::Level5), 4);
  // None sits between two levels, so a value is no level number: Level5 is 4, but Level6 is 6.
  EXPECT_EQ(static_cast<int>(Levels::None), 5);
  EXPECT_EQ(static_cast<int>(Levels::Level6), 6);
  EXPECT_EQ(game::LevelName(Levels::None), "None");
  // The number after the last value is no level.
  const auto afterTheLast = static_cast<std::int32_t>(game::kLevelValueCount);
  EXPECT_EQ(game::LevelName(static_cast<Levels>(afterTheLast)), std::to_string(afterTheLast));
  EXPECT_EQ(game::LevelName(static_cast<Levels>(-1)), "-1");
  EXPECT_EQ(game::ParseLevel("None"), Levels::None);
  EXPECT_EQ(game::ParseLevel(std::to_string(afterTheLast)), std::nullopt);
  // The play order leaves None out: Level5 is followed by Level6.
  ASSERT_EQ(game::kAllLevels.size(), game::kLevelValueCount - 1);
  EXPECT_EQ(game::kAllLevels[0], Levels::Level1);
  EXPECT_EQ(game::kAllLevels[4], Levels::Level5);
  // With None left out, position and value part here: index 5 holds value 6.
  EXPECT_EQ(game::kAllLevels[5], Levels::Level6);
  EXPECT_EQ(game::kAllLevels.back(), static_cast<Levels>(afterTheLast - 1));
  for (Levels level : game::kAllLevels) {
    const std::string name = game::LevelName(level);
    EXPECT_TRUE(SceneManagement::IsLevelName(name)) << name;
    EXPECT_EQ(game::ParseLevel(name), level);
  }
  EXPECT_EQ(SceneManagement::LevelNumberOf(game::LevelName(Levels::Level12)), 12);
  EXPECT_FALSE(SceneManagement::IsLevelName(game::LevelName(Levels::None)));
}

}  // namespace
