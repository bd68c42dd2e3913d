/*
 * Checks that the level-complete panel reveals its stars from the first one on, and that hiding
 * them is a separate call. The parameterized test starts with hidden stars and applies a series of
 * amounts; the other starts with stars as created and hides them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "ui/LevelCompleteReferences.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

struct StarsCase {
  std::vector<int> calls;  // EnableStars arguments, in order
  int lit;                 // stars shown afterwards (always the first ones)
};

class EnableStarsTest : public testing_support::EngineTest,
                        public ::testing::WithParamInterface<StarsCase> {};

TEST_P(EnableStarsTest, ShowsTheFirstStarsAndHidesNone) {
  Ref<GameObject> panel = make("LevelComplete");
  Ref<game::LevelCompleteReferences> stars = panel->addComponent<game::LevelCompleteReferences>();
  for (int i = 1; i <= 3; ++i) {
    Ref<GameObject> star = make("Star" + std::to_string(i), &*panel);
    star->setActive(false);
    stars->stars.push_back(star);
  }
  // Calls add up on the same panel: {2, 1} leaves two stars lit, because the later 1 does not take
  // the second away.
  for (const int amount : GetParam().calls) stars->EnableStars(amount);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stars->stars[static_cast<std::size_t>(i)]->activeSelf(), i < GetParam().lit) << i;
  }
}

// Zero and negative amounts light nothing, and after {1, 3, 0} all three stay lit.
INSTANTIATE_TEST_SUITE_P(Amounts, EnableStarsTest,
                         ::testing::Values(StarsCase{{0}, 0}, StarsCase{{-2}, 0}, StarsCase{{1}, 1},
                                           StarsCase{{3}, 3}, StarsCase{{2, 1}, 2},
                                           StarsCase{{1, 3, 0}, 3}));

// Uses its own engine, since it takes no parameter. The log capture is declared first and so
// outlives the engine.
TEST(LevelCompleteStars, HideStarsHidesAllThree) {
  testing_support::LogCapture log;
  engine::Engine host;
  Ref<GameObject> panel = host.createObject("LevelComplete");
  Ref<game::LevelCompleteReferences> stars = panel->addComponent<game::LevelCompleteReferences>();
  for (int i = 0; i < 3; ++i) stars->stars.push_back(host.createObject("Star", &*panel));
  stars->HideStars();
  for (const Ref<GameObject>& star : stars->stars) EXPECT_FALSE(star->activeSelf());
}

}  // namespace
}  // namespace ui_testing
