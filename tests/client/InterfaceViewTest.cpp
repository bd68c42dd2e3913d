/*
 * Checks in which order the interface is drawn and what the drawn pixels look like. The order
 * tests build small object trees on the fixture's engine and compare the names that drawOrder
 * returns, with no canvas involved. The pixel tests draw the same kind of tree through a painter,
 * a text cache and a view onto a software canvas of 960 x 540, half the reference size, and then
 * read single pixels back. What the view is told about the world comes from the layer passed to
 * draw, so a stub is enough to switch a level on and off.
 */
#include "client/InterfaceView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "client/ReferenceViewport.h"
#include "client/SceneView.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"
#include "client/WorldLayer.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/MoveStick.h"
#include "support/EngineTest.h"

namespace client {
namespace {

class InterfaceViewOrderTest : public testing_support::EngineTest {
 protected:
  // Gives an object what the drawing order asks for: the UI layer and a rectangle. The tests below
  // take one of these away at a time. The order of calls matters too, since siblings are drawn in
  // the order they were made.
  engine::Ref<engine::GameObject> ui(const std::string& name,
                                     engine::GameObject* parent = nullptr) {
    engine::Ref<engine::GameObject> object = make(name, parent);
    object->setLayer(engine::Layers::UI);
    object->addComponent<engine::UiRect>()->size = {100.0f, 100.0f};
    return object;
  }

  // Names stand in for objects so that a failed comparison prints something readable; the names
  // within one test must therefore differ.
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const engine::GameObject* object : InterfaceView::drawOrder(*host)) {
      names.push_back(object->name());
    }
    return names;
  }
};

// Top is made first, so by hierarchy alone it would lie at the bottom. Its canvas order of 5
// against 1 puts it last in the list, and the children, which have no canvas of their own, move
// along with their root.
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

// Each object here lacks one condition for being drawn: active, on the UI layer, with a rectangle,
// and that rectangle enabled. Only Panel meets them all at first.
TEST_F(InterfaceViewOrderTest, HiddenAndNonInterfaceObjectsAreNotDrawn) {
  engine::Ref<engine::GameObject> panel = ui("Panel");
  engine::Ref<engine::GameObject> hidden = ui("Hidden", panel.tryGet());
  ui("UnderHidden", hidden.tryGet());
  // Hiding the parent must take UnderHidden out as well, although that object itself is never
  // switched off. This is why both return together when the parent is shown again.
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
  // The stick spans 60 to 390 across and 690 to 1020 down, so its centre is (225, 855). The first
  // square is centred exactly there. The second is centred at (100, 845), about 125 from the
  // centre and so within the radius of 165.
  const std::vector<engine::ScreenRect> under = {{195, 825, 60, 60}, {80, 825, 40, 40}};
  for (std::size_t i = 0; i < under.size(); ++i) {
    engine::Ref<engine::GameObject> thing = ui("Under" + std::to_string(i));
    auto rect = thing->getComponent<engine::UiRect>();
    rect->position = {under[i].x, under[i].y};
    rect->size = {under[i].width, under[i].height};
    thing->addComponent<engine::Image>()->color = {0.8f, 0.1f, 0.1f, 1.0f};
  }
  // Made after the squares, so it is drawn over them; made earlier, it would lie below and the
  // test would prove nothing.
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
    // Reference pixels become canvas pixels here: at half size the first middle, (225, 855), lands
    // on (112.5, 427.5) and is read at (113, 428).
    const glm::vec2 middle =
        viewport.toOutput(glm::vec2(square.x + square.width / 2, square.y + square.height / 2));
    const SDL_Color seen =
        canvas.at(static_cast<int>(std::lround(middle.x)), static_cast<int>(std::lround(middle.y)));
    // The colour looked for is the square's own: 0.8 x 255 = 204, and 0.1 x 255 = 25.5, rounded to
    // 26. The margin of 40 leaves room for the tint of the stick above it.
    EXPECT_TRUE(client_test::Near(seen, {204, 26, 26, 255}, 40)) << client_test::Describe(seen);
  }
}

// A level under the interface, or none.
class BareWorld final : public WorldLayer {
 public:
  // The flag is the one thing that varies. The other overrides draw nothing, place nothing and
  // pass the keys through, so a difference between two pictures cannot come from the world itself.
  explicit BareWorld(bool level) : level_(level) {}
  void follow(const engine::Engine&, glm::vec2) override {}
  bool hasWorld() const override { return level_; }
  void drawGl(const engine::Engine&, glm::ivec2) override {}
  void drawCanvas(const engine::Engine&, SpritePainter&, const ReferenceViewport&) const override {}
  std::optional<glm::vec2> toReference(const glm::vec3&) const override { return std::nullopt; }
  glm::vec2 moveAxes(glm::vec2 keys) const override { return keys; }
  std::optional<glm::vec2> aimAxes(glm::vec2) const override { return std::nullopt; }

 private:
  bool level_;
};

TEST_F(InterfaceViewOrderTest, TextStraightOverALevelCastsAShadowAndTextOnAPanelDoesNot) {
  struct Case {
    const char* name;
    bool level;
    bool onPanel;
    bool shadow;
  };
  const Case cases[] = {
      {"over the level", true, false, true},
      {"on a panel in the level", true, true, false},
      {"in a menu", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Ref<engine::GameObject> holder = ui(std::string("Holder") + c.name);
    holder->getComponent<engine::UiRect>()->size = {600.0f, 200.0f};
    // A mid-grey backdrop drawn first: a sky a shadow must darken.
    if (c.onPanel) holder->addComponent<engine::Image>()->color = {0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::GameObject> label = ui(std::string("Label") + c.name, holder.tryGet());
    label->getComponent<engine::UiRect>()->size = {600.0f, 200.0f};
    engine::Ref<engine::Text> text = label->addComponent<engine::Text>();
    text->text = "IIIIII";
    // Large, thick strokes give a shadow enough area to be counted: at half size they are still
    // drawn 60 pixels high.
    text->fontSize = 120;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};

    client_test::SoftwareCanvas canvas(960, 540);
    SpritePainter painter(canvas.canvas2d());
    // Grey 128 is above the threshold of 100 used below, and white text blended onto it only gets
    // lighter. A pixel under 100 can then come only from a shadow.
    painter.fillRect({0, 0, 960, 540}, {128, 128, 128, 255});
    TextCache cache(canvas.canvas2d(), TextCache::findFont());
    InterfaceView view(painter, cache);
    view.draw(*host, ReferenceViewport(960, 540), BareWorld(c.level));
    int dark = 0;
    // The holder's 600 x 200 reference pixels cover 300 x 100 on this canvas, which is the area
    // searched.
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 300; ++x) dark += canvas.at(x, y).r < 100 ? 1 : 0;
    }
    if (c.shadow) {
      EXPECT_GT(dark, 100);
    } else {
      EXPECT_EQ(dark, 0);
    }
    // The engine outlives the loop's canvas, so the holder and its label must go before the next
    // case, or their text would be drawn and counted again.
    host->destroyImmediate(*holder);
  }
}

}  // namespace
}  // namespace client
