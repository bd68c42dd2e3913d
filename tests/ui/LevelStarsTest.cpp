/*
 * Checks that stored star counts turn into white images on a level select screen. The
 * parameterised test writes counts to the stored keys, runs one frame through the host, and
 * compares each image's colour with what the case expects. The screen reads the counts during that
 * first frame, so a test has to write them before it ticks. A last test drives a single record by
 * hand, without a screen, to check how a count is read and applied.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "core/StoredKeys.h"
#include "platform/engine/Image.h"
#include "support/EngineTest.h"
#include "ui/LevelStars.h"
#include "ui/LevelStarsManager.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;
using game::Levels;

// Differs from white in every channel, so an image that was never lit can't compare equal to a lit
// one.
const glm::vec4 kUnearned{0.3f, 0.3f, 0.3f, 0.6f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// One run of the parameterised test. A level missing from `lit` is expected to show no white
// image, so a case lists just the levels that light up.
struct StarsCase {
  std::string name;
  std::map<Levels, int> stored;  // stars written before the screen opens
  std::map<Levels, int> lit;     // white images per record afterwards
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StarsCase. Failures then print the case name.
void PrintTo(const StarsCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelStarsScreenTest : public testing_support::EngineTest,
                             public ::testing::WithParamInterface<StarsCase> {
 protected:
  // A screen with records for Level1, Level4, Level10 and Level12, three
  // images each in the scene's unearned colour. Level1 and Level10 sit side
  // by side so that a key read by prefix or by a single digit shows.
  void SetUp() override {
    Ref<GameObject> screen = make("LevelSelect");
    manager = screen->addComponent<game::LevelStarsManager>();
    // Records are pushed in the order of `shown`, so record r belongs to shown[r]. The tests index
    // both with the same number.
    for (const Levels level : shown) {
      game::LevelStars record;
      record.levelName = level;
      for (int i = 0; i < 3; ++i) {
        Ref<engine::Image> image =
            make(game::LevelName(level) + "Star" + std::to_string(i), &*screen)
                ->addComponent<engine::Image>();
        image->color = kUnearned;
        record.levelStars.push_back(image);
      }
      manager->levelsStars.push_back(record);
    }
  }

  // The order matters: the single-frame test below addresses Level1 as record 0 and Level4 as
  // record 1.
  const std::vector<Levels> shown = {Levels::Level1, Levels::Level4, Levels::Level10,
                                     Levels::Level12};
  Ref<game::LevelStarsManager> manager;
};

TEST_P(LevelStarsScreenTest, LightsTheStoredStarsOfEachLevel) {
  for (const auto& [level, stars] : GetParam().stored)
    game::StoredKeys::LevelStars(level).Write(stars);
  host->tick();

  for (std::size_t r = 0; r < shown.size(); ++r) {
    const auto lit = GetParam().lit.find(shown[r]);
    const int expected = lit == GetParam().lit.end() ? 0 : lit->second;
    const game::LevelStars& record = manager->levelsStars[r];
    // With 7 stored for Level1 the case expects 3, so j = 0, 1 and 2 must all be white. With -2
    // stored nothing is expected, so j < 0 fails for each image and all three keep the unearned
    // colour.
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(record.levelStars[static_cast<std::size_t>(j)]->color,
                j < expected ? kWhite : kUnearned)
          << game::LevelName(shown[r]) << " star " << j;
    }
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stored, LevelStarsScreenTest,
    ::testing::Values(StarsCase{"NothingStored", {}, {}},
                      StarsCase{"Level4HasTwo", {{Levels::Level4, 2}}, {{Levels::Level4, 2}}},
                      StarsCase{"Level10IsNotLevel1",
                                {{Levels::Level10, 3}, {Levels::Level12, 1}},
                                {{Levels::Level10, 3}, {Levels::Level12, 1}}},
                      StarsCase{"Level1IsNotLevel10",
                                {{Levels::Level1, 1}, {Levels::Level10, 0}},
                                {{Levels::Level1, 1}}},
                      StarsCase{"LevelNotShownLightsNothing", {{Levels::Level5, 3}}, {}},
                      // Counts outside 0 ... 3 show clamped; the later levels still light.
                      StarsCase{"TooManyShowThree",
                                {{Levels::Level1, 7}, {Levels::Level4, 2}, {Levels::Level12, 4}},
                                {{Levels::Level1, 3}, {Levels::Level4, 2}, {Levels::Level12, 3}}},
                      StarsCase{"NegativeShowsNone",
                                {{Levels::Level1, -2}, {Levels::Level4, 1}},
                                {{Levels::Level4, 1}}}),
    [](const ::testing::TestParamInfo<StarsCase>& info) { return info.param.name; });

// Uses the parameterised fixture as a plain one. GetParam() must not be called here, since no case
// is attached.
TEST_F(LevelStarsScreenTest, LightsOnceOnTheFirstFrame) {
  game::StoredKeys::LevelStars(Levels::Level4).Write(3);
  host->tick();
  for (const Ref<engine::Image>& image : manager->levelsStars[1].levelStars) {
    EXPECT_EQ(image->color, kWhite);
  }
  // Later writes do not repaint the screen: it lights once per opening.
  game::StoredKeys::LevelStars(Levels::Level1).Write(2);
  // A second frame gives the screen a chance to read the new count of 2; Level1's first image must
  // still be unearned.
  host->tick();
  EXPECT_EQ(manager->levelsStars[0].levelStars[0]->color, kUnearned);
}

TEST(LevelStarsRecord, LightTurnsOnlyTheFirstImagesWhite) {
  testing_support::LogCapture log;
  engine::Engine host;
  game::LevelStars record;
  record.levelName = Levels::Level7;
  // One image more than the count of 3 stored below, so that index 3 shows Light stopping at the
  // count and not painting the whole list.
  for (int i = 0; i < 4; ++i) {
    Ref<engine::Image> image = host.createObject("Star")->addComponent<engine::Image>();
    image->color = kUnearned;
    record.levelStars.push_back(image);
  }
  EXPECT_EQ(record.StoredCount(), 0);
  game::StoredKeys::LevelStars(Levels::Level7).Write(3);
  EXPECT_EQ(record.StoredCount(), 3);

  record.Light(record.StoredCount());
  EXPECT_EQ(record.levelStars[2]->color, kWhite);
  EXPECT_EQ(record.levelStars[3]->color, kUnearned);
  record.Light(0);
  EXPECT_EQ(record.levelStars[0]->color, kWhite);  // nothing is darkened again
}

}  // namespace
}  // namespace ui_testing
