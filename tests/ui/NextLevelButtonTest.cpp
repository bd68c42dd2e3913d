/*
 * Checks the component that leads from a finished level to the one after it in the build list. The
 * panel outlives scene loads, and winOn shows it again on a chosen scene, which makes the
 * component decide anew whether a next level exists. The tests then look at the control's own
 * active flag and at the scene that a call to LoadNextLevel leaves active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "ui/NextLevelButton.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

// A build of "menu", "Lvl_Select", "Level1", "Level2", "Level3" and the
// level-complete panel kept across loads, as the interface root keeps it,
// hidden until a level is won.
class NextLevelButtonTest : public testing_support::EngineTest {
 protected:
  NextLevelButtonTest() {
    // The order sets the build indices: "menu" is 0, "Level1" is 2, "Level2" is 3 and "Level3" is
    // 4, the last one.
    for (const char* name : {"menu", "Lvl_Select", "Level1", "Level2", "Level3"}) {
      host->scenes().addToBuild(name, [](engine::Engine&) {});
    }
    host->scenes().load("menu");
    panel = make("LevelComplete");
    host->keepAcrossLoads(*panel);
    panel->setActive(false);
    next = panel->addComponent<game::NextLevelButton>();
    control = make("NextLevel", &*panel);
    next->nextLevelButton = control;
  }

  // The level is won: the panel comes up on the level's scene.
  void winOn(const std::string& scene) {
    // Hiding first makes the later setActive(true) a real change even if the panel was still up
    // from an earlier win. The load comes in between, so the panel appears when the new scene is
    // already active.
    panel->setActive(false);
    host->scenes().load(scene);
    panel->setActive(true);
  }

  std::string activeScene() const { return host->scenes().activeScene().name; }

  Ref<GameObject> panel;
  Ref<game::NextLevelButton> next;
  Ref<GameObject> control;
};

TEST_F(NextLevelButtonTest, LoadsTheNextBuildIndex) {
  winOn("Level1");
  EXPECT_TRUE(control->activeSelf());
  next->LoadNextLevel();
  EXPECT_EQ(activeScene(), "Level2");
  EXPECT_EQ(host->scenes().activeScene().buildIndex, 3);
}

TEST_F(NextLevelButtonTest, LastSceneHidesTheControlAndLoadsNothing) {
  winOn("Level3");
  EXPECT_FALSE(control->activeSelf());
  // Comparing the whole history also catches a reload of "Level3", which the scene name alone
  // would miss.
  const std::vector<std::string> before = host->scenes().loadHistory();
  next->LoadNextLevel();
  EXPECT_EQ(activeScene(), "Level3");
  EXPECT_EQ(host->scenes().loadHistory(), before);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(NextLevelButtonTest, RecomputesEachTimeThePanelComesUp) {
  winOn("Level2");
  EXPECT_TRUE(control->activeSelf());
  next->LoadNextLevel();
  EXPECT_EQ(activeScene(), "Level3");

  winOn("Level3");
  EXPECT_FALSE(control->activeSelf());

  winOn("Level1");  // a hidden control comes back where a level follows
  EXPECT_TRUE(control->activeSelf());
  next->LoadNextLevel();
  EXPECT_EQ(activeScene(), "Level2");
}

TEST_F(NextLevelButtonTest, LoadAskedDuringAFrameHappensAtItsEnd) {
  winOn("Level1");
  struct Tap final : engine::Component {
    Tap() = default;
    Tap(const Tap&) = default;
    Ref<game::NextLevelButton> target;
    std::string seenAfterTap;
    void onFrame() override {
      // Taps on the first frame only; a filled string marks the tap as done.
      if (!seenAfterTap.empty()) return;
      target->LoadNextLevel();
      seenAfterTap = engine().scenes().activeScene().name;
    }
  };
  Ref<Tap> tap = panel->addComponent<Tap>();
  tap->target = next;
  host->tick();
  // Within the frame the old scene is still active, so the rest of that frame runs on "Level1".
  // The change is visible once tick returns.
  EXPECT_EQ(tap->seenAfterTap, "Level1");
  EXPECT_EQ(activeScene(), "Level2");
}

}  // namespace
}  // namespace ui_testing
