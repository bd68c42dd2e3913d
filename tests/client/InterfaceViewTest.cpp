#include "client/InterfaceView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "client/ReferenceViewport.h"
#include "client/SceneView.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Layers.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/MoveStick.h"
#include "support/EngineTest.h"

namespace client {
namespace {

class InterfaceViewOrderTest : public testing_support::EngineTest {
 protected:
  engine::Ref<engine::GameObject> ui(const std::string& name,
                                     engine::GameObject* parent = nullptr) {
    engine::Ref<engine::GameObject> object = make(name, parent);
    object->setLayer(engine::Layers::UI);
    object->addComponent<engine::UiRect>()->size = {100.0f, 100.0f};
    return object;
  }

  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const engine::GameObject* object : InterfaceView::drawOrder(*host)) {
      names.push_back(object->name());
    }
    return names;
  }
};

TEST_F(InterfaceViewOrderTest, AHigherCanvasIsDrawnOverALowerOneWhateverTheHierarchy) {
  engine::Ref<engine::GameObject> top = ui("Top");
  top->addComponent<engine::Canvas>()->sortingOrder = 5;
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
  hidden->setActive(false);
  make("WorldThing")->addComponent<engine::UiRect>();  // not on the UI layer
  engine::Ref<engine::GameObject> bare = make("NoRect");
  bare->setLayer(engine::Layers::UI);
  engine::Ref<engine::GameObject> off = ui("RectOff");
  off->getComponent<engine::UiRect>()->setEnabled(false);
  EXPECT_EQ(order(), (std::vector<std::string>{"Panel"}));
  hidden->setActive(true);
  EXPECT_EQ(order(), (std::vector<std::string>{"Panel", "Hidden", "UnderHidden"}));
}

class InterfaceViewDrawingTest : public InterfaceViewOrderTest {};

// A stick lies over the stage wherever the player's thumb rests: what lies
// under it, a pickup say, stays in sight through its knob and its face.
TEST_F(InterfaceViewDrawingTest, AStickLetsWhatLiesUnderItShowThrough) {
  // A red pickup-sized square where the knob rests, and one inside the rim.
  const engine::ScreenRect stickRect{60, 690, 330, 330};
  const std::vector<engine::ScreenRect> under = {{195, 825, 60, 60}, {80, 825, 40, 40}};
  for (std::size_t i = 0; i < under.size(); ++i) {
    engine::Ref<engine::GameObject> thing = ui("Under" + std::to_string(i));
    auto rect = thing->getComponent<engine::UiRect>();
    rect->position = {under[i].x, under[i].y};
    rect->size = {under[i].width, under[i].height};
    thing->addComponent<engine::Image>()->color = {0.8f, 0.1f, 0.1f, 1.0f};
  }
  engine::Ref<engine::GameObject> stick = ui("MoveStick");
  stick->getComponent<engine::UiRect>()->position = {stickRect.x, stickRect.y};
  stick->getComponent<engine::UiRect>()->size = {stickRect.width, stickRect.height};
  stick->addComponent<kit::MoveStick>();

  client_test::SoftwareCanvas canvas(960, 540);
  SpritePainter painter(canvas.canvas2d());
  TextCache text(canvas.canvas2d(), TextCache::findFont());
  InterfaceView view(painter, text);
  const ReferenceViewport viewport(960, 540);
  view.draw(*host, viewport, SceneView());
  for (const engine::ScreenRect& square : under) {
    const glm::vec2 middle =
        viewport.toOutput(glm::vec2(square.x + square.width / 2, square.y + square.height / 2));
    const SDL_Color seen =
        canvas.at(static_cast<int>(std::lround(middle.x)), static_cast<int>(std::lround(middle.y)));
    EXPECT_TRUE(client_test::Near(seen, {204, 26, 26, 255}, 40)) << client_test::Describe(seen);
  }
}

}  // namespace
}  // namespace client
