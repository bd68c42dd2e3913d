/*
 * Checks which level entries are told to play "Reverse" as the selection moves. Each case starts
 * from a given selection, sends its picks through `SelectLevel` in order, then compares the final
 * selection and the full trigger list of each entry. Entries are found by the numeric value of the
 * level, so the list's order matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "platform/engine/Animator.h"
#include "support/EngineTest.h"
#include "ui/LevelSelectLevel.h"
#include "ui/LevelSelectManager.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;
using game::Levels;

struct SelectionCase {
  std::string name;
  Levels start;
  std::vector<std::int32_t> picks;  // SelectLevel arguments, in order
  std::map<int, int> reversed;      // entry index -> "Reverse" triggers it got
  Levels selected;                  // selection afterwards
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelSelectionTest : public testing_support::EngineTest,
                           public ::testing::WithParamInterface<SelectionCase> {
 protected:
  // The screen as content places it: one entry per value's index, each
  // with its own animator, the level's value matching the index.
  void SetUp() override {
    Ref<GameObject> screen = make("LevelSelect");
    manager = screen->addComponent<game::LevelSelectManager>();
    // The value doubles as the index into `levelAnimators`, so entries must be added in value
    // order. `None` sits at 5, between Level5 at 4 and Level6 at 6, and has an entry too.
    for (int i = 0; i < static_cast<int>(game::kLevelValueCount); ++i) {
      Ref<GameObject> entry = make("Entry" + std::to_string(i), &*screen);
      Ref<game::LevelSelectLevel> level = entry->addComponent<game::LevelSelectLevel>();
      level->level = static_cast<Levels>(i);
      level->animator = entry->addComponent<engine::Animator>();
      manager->levelAnimators.push_back(level);
    }
  }

  Ref<game::LevelSelectManager> manager;
};

// Traced for Level5 with picks 5 and 9: pick 5 is `None`, so entry 4 is reversed; pick 9 then
// leaves `None`, which reverses nothing, and Level9 ends up selected.
TEST_P(LevelSelectionTest, ReversesOnlyTheEntryThatLosesTheSelection) {
  const SelectionCase& c = GetParam();
  manager->selectedLevel = c.start;
  for (const std::int32_t pick : c.picks) manager->SelectLevel(pick);

  EXPECT_EQ(manager->selectedLevel, c.selected);
  for (int i = 0; i < static_cast<int>(game::kLevelValueCount); ++i) {
    const std::vector<std::string>& triggers =
        manager->levelAnimators[static_cast<std::size_t>(i)]->animator->triggers();
    const auto expected = c.reversed.find(i);
    const int count = expected == c.reversed.end() ? 0 : expected->second;
    // Compares the whole list, so an entry missing from `reversed` must have received no trigger
    // at all.
    EXPECT_EQ(triggers, std::vector<std::string>(static_cast<std::size_t>(count), "Reverse"))
        << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Picks, LevelSelectionTest,
    ::testing::Values(
        SelectionCase{"FirstPickFromNone", Levels::None, {2}, {}, Levels::Level3},
        SelectionCase{"Level3AfterLevel8", Levels::None, {8, 2}, {{8, 1}}, Levels::Level3},
        SelectionCase{
            "SamePickTwiceChangesNothing", Levels::None, {8, 2, 2}, {{8, 1}}, Levels::Level3},
        SelectionCase{"NoneClearsWithoutTriggerOnTheNextPick",
                      Levels::Level5,
                      {5, 9},
                      {{4, 1}},
                      Levels::Level9},
        SelectionCase{
            "Level6IsEntrySixNotFive", Levels::Level6, {12, 0}, {{6, 1}, {12, 1}}, Levels::Level1},
        SelectionCase{"BackAndForth", Levels::Level1, {1, 0, 1}, {{0, 2}, {1, 1}}, Levels::Level2}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

// Entry 0 exists, so it is the entry being left, index 8 in a list of five, that throws. The
// selection is still Level8 afterwards, so it must not be changed before that lookup has
// succeeded.
TEST_F(LevelSelectionTest, MissingEntryIsASetupErrorAndKeepsTheSelection) {
  manager->levelAnimators.resize(5);  // entries for Level6 … Level12 left out
  manager->selectedLevel = Levels::Level8;
  EXPECT_THROW(manager->SelectLevel(0), std::out_of_range);
  EXPECT_EQ(manager->selectedLevel, Levels::Level8);
}

}  // namespace
}  // namespace ui_testing
