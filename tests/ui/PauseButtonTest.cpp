/*
 * Plays pausing and resuming on a small running level, by the back key and by direct calls to the
 * button's methods. The fixture builds the level pieces, a control and its hidden panel inside a
 * scene. The tests then compare four things that have to change together: the panel, the enemies,
 * the level timer and whether the player takes damage.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "ui/PauseButton.h"
#include "ui/PauseFixture.h"

namespace ui_testing {
namespace {

class PauseButtonTest : public PauseFixture {
 protected:
  void SetUp() override {
    PauseFixture::SetUp();
    loadScene([this] {
      level = makeLevelPieces();
      Ref<GameObject> control = make("PauseControl");
      // The panel is a child of the control that carries the component, so hiding the control
      // hides the panel as well.
      panel = make("PausePanel", &*control);
      panel->setActive(false);
      pause = control->addComponent<game::PauseButton>();
      pause->pausePanel = panel;
    });
    // Lets the level run for half a second, so the tests start from a level in play and not from
    // its first frame.
    host->runFor(0.5);
  }

  LevelPieces level;
  Ref<GameObject> panel;
  Ref<game::PauseButton> pause;
};

TEST_F(PauseButtonTest, BackPausesTheLevelAndBackAgainResumesAllOfIt) {
  ASSERT_TRUE(allFrozen(level, false));
  pressBack();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(allFrozen(level, true));
  EXPECT_TRUE(level.controller->PauseTimer());
  EXPECT_FALSE(level.player->takesDamage);
  // The fixture never sets this field, so a match shows that the component found the player by
  // itself.
  EXPECT_EQ(pause->player, level.player);
  const float pausedAt = level.controller->timer;
  host->runFor(1.0);
  EXPECT_FLOAT_EQ(level.controller->timer, pausedAt);

  pressBack();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(allFrozen(level, false));
  EXPECT_FALSE(level.controller->PauseTimer());
  EXPECT_TRUE(level.player->takesDamage);
  host->runFor(1.0);
  // One second has been played since the resume; the bound of 0.9 leaves room for frame steps and
  // float rounding.
  EXPECT_GT(level.controller->timer, pausedAt + 0.9f);
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(PauseButtonTest, AFrameWithoutTheBackKeyChangesNothing) {
  host->runFor(1.0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(level.player->takesDamage);
  pressBack();
  host->runFor(1.0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(level.player->takesDamage);
}

TEST_F(PauseButtonTest, ResumeButtonUndoesAPauseButtonAndTheKeyFollowsThePanel) {
  pause->Pause();
  EXPECT_TRUE(panel->activeSelf());
  pause->Unpause();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(level.player->takesDamage);
  EXPECT_TRUE(allFrozen(level, false));
  // The key follows the panel: after a tap on the pause button, back resumes.
  pause->Pause();
  pressBack();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(level.controller->PauseTimer());
}

TEST_F(PauseButtonTest, AHiddenControlIgnoresTheKey) {
  pause->gameObject().setActive(false);
  pressBack();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(level.controller->PauseTimer());
  EXPECT_TRUE(level.player->takesDamage);
}

}  // namespace
}  // namespace ui_testing
