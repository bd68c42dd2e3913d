/*
 * Checks which interface objects are drawn and in what order. The tests build small hierarchies
 * through ui(), then compare the names from InterfaceView::drawOrder(), listed from the bottom
 * layer to the top one. The order is asked for again after changes to canvases or visibility, so
 * it has to follow the current state.
 */
#include "client/InterfaceView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/UiRect.h"
#include "support/EngineTest.h"

namespace client {
namespace {

class InterfaceViewOrderTest : public testing_support::EngineTest {
 protected:
  // Gives an object what it needs to be drawn: the UI layer and an enabled UiRect. Tests for
  // skipped objects leave out or switch off one of these.
  engine::Ref<engine::GameObject> ui(const std::string& name,
                                     engine::GameObject* parent = nullptr) {
    engine::Ref<engine::GameObject> object = make(name, parent);
    object->setLayer(engine::Layers::UI);
    object->addComponent<engine::UiRect>()->size = {100.0f, 100.0f};
    return object;
  }

  // Later names lie over earlier ones.
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const engine::GameObject* object : InterfaceView::drawOrder(*host)) {
      names.push_back(object->name());
    }
    return names;
  }
};

TEST_F(InterfaceViewOrderTest, AHigherCanvasIsDrawnOverALowerOneWhateverTheHierarchy) {
  // Top is made before Bottom, so creation order alone would put it underneath. Its canvas order
  // of 5 against 1 must win.
  engine::Ref<engine::GameObject> top = ui("Top");
  top->addComponent<engine::Canvas>()->sortingOrder = 5;
  // The children have no canvas of their own and must move together with their parent's canvas.
  ui("TopChild", top.tryGet());
  engine::Ref<engine::GameObject> bottom = ui("Bottom");
  bottom->addComponent<engine::Canvas>()->sortingOrder = 1;
  engine::Ref<engine::GameObject> child = ui("BottomChild", bottom.tryGet());
  ui("BottomGrandchild", child.tryGet());
  EXPECT_EQ(order(), (std::vector<std::string>{"Bottom", "BottomChild", "BottomGrandchild", "Top",
                                               "TopChild"}));

  // A canvas raised while running goes on top at the next drawing.
  bottom->getComponent<engine::Canvas>()->sortingOrder = 9;
  EXPECT_EQ(order(), (std::vector<std::string>{"Top", "TopChild", "Bottom", "BottomChild",
                                               "BottomGrandchild"}));
}

// None of these objects has a canvas, so the hierarchy alone decides, with a child directly after
// its parent.
TEST_F(InterfaceViewOrderTest, AmongEqualCanvasesLaterObjectsLieOnTop) {
  ui("First");
  ui("Second");
  engine::Ref<engine::GameObject> third = ui("Third");
  ui("ThirdChild", third.tryGet());
  EXPECT_EQ(order(), (std::vector<std::string>{"First", "Second", "Third", "ThirdChild"}));
}

TEST_F(InterfaceViewOrderTest, HiddenAndNonInterfaceObjectsAreNotDrawn) {
  engine::Ref<engine::GameObject> panel = ui("Panel");
  engine::Ref<engine::GameObject> hidden = ui("Hidden", panel.tryGet());
  ui("UnderHidden", hidden.tryGet());
  // UnderHidden stays active itself; it must vanish because its parent is hidden.
  hidden->setActive(false);
  make("WorldThing")->addComponent<engine::UiRect>();  // not on the UI layer
  // On the right layer but without a UiRect, the reverse of WorldThing above.
  engine::Ref<engine::GameObject> bare = make("NoRect");
  bare->setLayer(engine::Layers::UI);
  engine::Ref<engine::GameObject> off = ui("RectOff");
  off->getComponent<engine::UiRect>()->setEnabled(false);
  EXPECT_EQ(order(), (std::vector<std::string>{"Panel"}));
  // Showing the parent brings its child back too, while the three other skipped objects stay out.
  hidden->setActive(true);
  EXPECT_EQ(order(), (std::vector<std::string>{"Panel", "Hidden", "UnderHidden"}));
}

}  // namespace
}  // namespace client
