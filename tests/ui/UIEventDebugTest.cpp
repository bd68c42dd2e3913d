/*
 * Checks a component that looks every frame for an interface element under the pointer and logs
 * what it finds. The fixture registers a scene holding the probe under a root of its own, a button
 * on the UI layer and a crate off that layer, then loads it and runs one tick, so tests begin with
 * live objects. They move the pointer through the host's input and read either the query's result
 * or the newest Info line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/UiRect.h"
#include "support/EngineTest.h"
#include "ui/UIEventDebug.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

class UIEventDebugTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The refs are filled while the scene is being built, so they can be used only after the load
    // below.
    host->scenes().addToBuild("menu", [this](engine::Engine&) {
      probeRoot = make("Debug");
      probe = make("Probe", &*probeRoot)->addComponent<game::UIEventDebug>();
      // A button-sized interface element, and a scene object with a
      // rectangle but off the interface layer.
      button = make("PlayButton");
      button->setLayer(engine::Layers::UI);
      Ref<engine::UiRect> rect = button->addComponent<engine::UiRect>();
      rect->position = {0.0f, 0.0f};
      rect->size = {100.0f, 100.0f};
      Ref<GameObject> crate = make("Crate");
      Ref<engine::UiRect> crateRect = crate->addComponent<engine::UiRect>();
      crateRect->position = {200.0f, 0.0f};
      crateRect->size = {100.0f, 100.0f};
    });
    // An empty scene to move to: what still exists after loading it was kept across the load.
    host->scenes().addToBuild("Lvl_Select", [](engine::Engine&) {});
    host->scenes().load("menu");
    host->tick();
  }

  void pointAt(float x, float y) { host->input().setPointerPosition({x, y}); }

  std::string lastInfo() {
    const std::vector<std::string> lines = log->messages(engine::LogLevel::Info);
    return lines.empty() ? std::string() : lines.back();
  }

  Ref<GameObject> probeRoot;
  Ref<game::UIEventDebug> probe;
  Ref<GameObject> button;
};

TEST_F(UIEventDebugTest, TellsWhetherThePointerIsOverTheInterface) {
  struct Case {
    const char* where;
    float x, y;
    bool over;
  };
  for (const Case& c : {Case{"over the button", 50.0f, 50.0f, true},
                        Case{"over a scene object only", 250.0f, 50.0f, false},
                        Case{"over nothing", 500.0f, 500.0f, false}}) {
    pointAt(c.x, c.y);
    EXPECT_EQ(probe->IsPointerOverUIElement(), c.over) << c.where;
  }
  // An inactive button no longer counts, although (50, 50) is still inside its rectangle.
  button->setActive(false);
  pointAt(50.0f, 50.0f);
  EXPECT_FALSE(probe->IsPointerOverUIElement());
}

TEST_F(UIEventDebugTest, LogsTheElementUnderThePointerEveryFrame) {
  pointAt(50.0f, 50.0f);
  // Counted from here because the tick in SetUp may have logged already; three frames must then
  // add exactly three lines.
  const std::size_t before = log->messages(engine::LogLevel::Info).size();
  host->runFrames(3);
  EXPECT_EQ(log->messages(engine::LogLevel::Info).size(), before + 3);
  EXPECT_EQ(lastInfo(), "Object: PlayButton");
  pointAt(250.0f, 50.0f);
  host->tick();
  EXPECT_EQ(lastInfo(), "Object null");
}

TEST_F(UIEventDebugTest, KeepsItsParentAcrossSceneLoads) {
  host->scenes().load("Lvl_Select");
  host->tick();
  EXPECT_TRUE(probeRoot.exists());
  EXPECT_TRUE(probe.exists());
  // The button belongs to the menu scene and goes with it, so the point that used to hit it now
  // finds nothing.
  EXPECT_FALSE(button.exists());
  pointAt(50.0f, 50.0f);
  EXPECT_FALSE(probe->IsPointerOverUIElement());
}

}  // namespace
}  // namespace ui_testing
