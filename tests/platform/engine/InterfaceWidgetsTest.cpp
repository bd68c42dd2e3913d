// Buttons, toggles, images and rectangles as game code and taps use them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiRect.h"
#include "support/EngineTest.h"

namespace {

using engine::Button;
using engine::Callback;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Toggle;

// The ways a widget can be out of reach of a tap.
enum class Blocked { None, ObjectInactive, ParentInactive, ComponentDisabled, NotInteractable };

// Leaves out None, which is the reachable case. A new way of blocking has to be added here too,
// besides describe and widget, or the loops over this list will not try it.
const std::vector<Blocked> kAllBlocks = {Blocked::ObjectInactive, Blocked::ParentInactive,
                                         Blocked::ComponentDisabled, Blocked::NotInteractable};

// Names the case in the trace of a failed loop pass. The return after the switch covers a value
// that matches no enumerator.
std::string describe(Blocked block) {
  switch (block) {
    case Blocked::None:
      return "reachable";
    case Blocked::ObjectInactive:
      return "object inactive";
    case Blocked::ParentInactive:
      return "parent inactive";
    case Blocked::ComponentDisabled:
      return "component disabled";
    case Blocked::NotInteractable:
      return "not interactable";
  }
  return "?";
}

class InterfaceWidgetsTest : public testing_support::EngineTest {
 protected:
  // A widget of type W on a child of a panel, blocked in the given way.
  template <typename W>
  Ref<W> widget(Blocked block) {
    // Two levels, so that the parent can be switched off while the widget's own object keeps its
    // active flag.
    Ref<GameObject> panel = host->createObject("Panel");
    Ref<GameObject> holder = host->createObject("Widget", panel.tryGet());
    // The component is added while everything is still active, and the block is applied
    // afterwards, as when a working widget is switched off.
    Ref<W> added = holder->addComponent<W>();
    switch (block) {
      case Blocked::None:
        break;
      case Blocked::ObjectInactive:
        holder->setActive(false);
        break;
      case Blocked::ParentInactive:
        panel->setActive(false);
        break;
      case Blocked::ComponentDisabled:
        added->setEnabled(false);
        break;
      case Blocked::NotInteractable:
        // The whole switch is compiled for every W, so W must have an interactable member even if
        // no test asks for this case.
        added->interactable = false;
        break;
    }
    return added;
  }
};

TEST_F(InterfaceWidgetsTest, ButtonClickCallsHandlersInTheOrderAdded) {
  Ref<Button> button = widget<Button>(Blocked::None);
  std::vector<std::string> calls;
  button->onClick.add(Callback<>(nullptr, "first", [&] { calls.push_back("first"); }));
  button->onClick.add(Callback<>(nullptr, "second", [&] { calls.push_back("second"); }));
  button->onClick.add(Callback<>(nullptr, "third", [&] { calls.push_back("third"); }));

  // The result tells whether the click was accepted. The second click shows that handlers stay
  // registered and keep their order.
  EXPECT_TRUE(button->click());
  EXPECT_TRUE(button->click());

  EXPECT_EQ(calls,
            (std::vector<std::string>{"first", "second", "third", "first", "second", "third"}));
}

TEST_F(InterfaceWidgetsTest, ButtonOutOfReachIgnoresClicks) {
  for (Blocked block : kAllBlocks) {
    SCOPED_TRACE(describe(block));
    // A fresh widget for each pass, so one way of blocking cannot hide the effect of another.
    Ref<Button> button = widget<Button>(block);
    int calls = 0;
    button->onClick.add(Callback<>(nullptr, "count", [&] { ++calls; }));

    // Refused clicks return false and call no handler, whichever of the four blocks is in force.
    EXPECT_FALSE(button->click());
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(InterfaceWidgetsTest, ButtonHandlerErrorReachesTheCallerAndStopsTheRest) {
  Ref<Button> button = widget<Button>(Blocked::None);
  bool laterRan = false;
  button->onClick.add(
      Callback<>(nullptr, "fails", [] { throw std::runtime_error("handler failed"); }));
  button->onClick.add(Callback<>(nullptr, "later", [&] { laterRan = true; }));

  // click() does not guard its handlers: the first error leaves through it and the handlers after
  // it are skipped. A caller that needs protection, such as a tap, has to bring its own.
  EXPECT_THROW(button->click(), std::runtime_error);
  EXPECT_FALSE(laterRan);
}

TEST_F(InterfaceWidgetsTest, ToggleNotifiesOnlyRealChangesMadeWithNotify) {
  Ref<Toggle> toggle = widget<Toggle>(Blocked::None);
  std::vector<bool> seen;
  // The handler receives the new value, so the list shows both how often it was called and with
  // what.
  toggle->onValueChanged.add(Callback<bool>(nullptr, "seen", [&](bool on) { seen.push_back(on); }));

  toggle->setIsOn(true);
  toggle->setIsOn(true);                // no change: silent
  toggle->setIsOnWithoutNotify(false);  // silent by request
  EXPECT_FALSE(toggle->isOn());
  // The comparison is with the current value, not with the last one announced. Handlers last heard
  // true, yet setting false is silent because the toggle is already off.
  toggle->setIsOn(false);  // already off after the silent change
  toggle->setIsOn(true);

  // Five assignments, two notifications: the first change to on and the last one. The change to
  // off in between went unannounced, so handlers see true twice in a row.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(InterfaceWidgetsTest, ToggleClickFlipsAndNotifies) {
  Ref<Toggle> toggle = widget<Toggle>(Blocked::None);
  std::vector<bool> seen;
  toggle->onValueChanged.add(Callback<bool>(nullptr, "seen", [&](bool on) { seen.push_back(on); }));

  // A new toggle starts off, so the first click turns it on and the second turns it off again.
  EXPECT_TRUE(toggle->click());
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(toggle->click());
  EXPECT_FALSE(toggle->isOn());

  // A click is announced like a change through setIsOn, once per flip.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InterfaceWidgetsTest, ToggleOutOfReachKeepsItsValue) {
  for (Blocked block : kAllBlocks) {
    SCOPED_TRACE(describe(block));
    Ref<Toggle> toggle = widget<Toggle>(block);
    // Turned on first, since a toggle that is off by default could not show that its value was
    // kept. Done without notifying, so nothing but a click could raise the count.
    toggle->setIsOnWithoutNotify(true);
    int notifications = 0;
    toggle->onValueChanged.add(Callback<bool>(nullptr, "count", [&](bool) { ++notifications; }));

    EXPECT_FALSE(toggle->click());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(notifications, 0);
  }
}

TEST_F(InterfaceWidgetsTest, ImageFillAmountIsClampedToTheUnitRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Pairs of input and stored value. The last one matters most: comparisons with a NaN are false,
  // so an ordinary clamp would let it through, but the image stores 0.
  const struct {
    float given;
    float stored;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
               {1.5f, 1.0f},  {kInf, 1.0f}, {-kInf, 0.0f},  {std::nanf(""), 0.0f}};
  Ref<Image> image = host->createObject("Bar")->addComponent<Image>();
  EXPECT_EQ(image->fillAmount(), 1.0f);  // a new image is drawn whole

  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Goes back to 0.5, a value no case expects, so that a call which ignored its input would fail
    // instead of passing on the previous case's result.
    image->setFillAmount(0.5f);
    image->setFillAmount(c.given);
    EXPECT_EQ(image->fillAmount(), c.stored);
  }
}

TEST_F(InterfaceWidgetsTest, WorldRectAddsEveryAncestorRectangle) {
  Ref<GameObject> screen = host->createObject("Screen");
  // Each rectangle's position is relative to the nearest rectangle above it, so the world position
  // is the sum along the chain.
  screen->addComponent<engine::UiRect>()->position = {100.0f, 50.0f};
  // An object without a rectangle in between adds nothing.
  Ref<GameObject> group = host->createObject("Group", screen.tryGet());
  Ref<GameObject> panel = host->createObject("Panel", group.tryGet());
  panel->addComponent<engine::UiRect>()->position = {10.0f, 20.0f};
  Ref<GameObject> label = host->createObject("Label", panel.tryGet());
  Ref<engine::UiRect> rect = label->addComponent<engine::UiRect>();
  rect->position = {1.0f, 2.0f};
  rect->size = {30.0f, 40.0f};

  // Across: 100 + 10 + 1 = 111. Down: 50 + 20 + 2 = 72. The size is the label's own and is not
  // affected by its ancestors.
  EXPECT_EQ(rect->worldRect(), (engine::ScreenRect{111.0f, 72.0f, 30.0f, 40.0f}));

  // With no parent the sum shrinks to the label's own position, which detaching left at (1, 2).
  label->setParent(nullptr, false);
  EXPECT_EQ(rect->worldRect(), (engine::ScreenRect{1.0f, 2.0f, 30.0f, 40.0f}));
}

TEST_F(InterfaceWidgetsTest, OnAScreenOfAnotherShapeAnchorsShareOutTheRoom) {
  // A full-screen panel that stretches, with three 100 x 50 buttons laid out
  // on the 1920 x 1080 layout: one kept to the top-left corner, one centred,
  // one kept to the bottom-right corner.
  Ref<GameObject> screen = host->createObject("Screen");
  Ref<engine::UiRect> full = screen->addComponent<engine::UiRect>();
  // The size is that of the layout. Anchors share out the difference between it and the actual
  // canvas.
  full->size = {1920.0f, 1080.0f};
  // Stretching makes the rectangle itself grow by the extra room; the buttons below do not stretch
  // and keep their 100 x 50.
  full->stretchX = full->stretchY = true;
  // Places a button by its position in the layout. The anchor is the fraction of the extra room,
  // per axis, by which the button is moved: 0 stays, 1 moves by all of it.
  const auto button = [&](const char* name, glm::vec2 at, glm::vec2 anchor) {
    Ref<GameObject> object = host->createObject(name, screen.tryGet());
    Ref<engine::UiRect> rect = object->addComponent<engine::UiRect>();
    rect->position = at;
    rect->size = {100.0f, 50.0f};
    rect->anchor = anchor;
    return rect;
  };
  const Ref<engine::UiRect> corner = button("Corner", {20.0f, 10.0f}, {0.0f, 0.0f});
  // Centred in the layout: (1920 - 100) / 2 = 910 and (1080 - 50) / 2 = 515.
  const Ref<engine::UiRect> middle = button("Middle", {910.0f, 515.0f}, {0.5f, 0.5f});
  // Its right edge is at 1900 and its bottom edge at 1070, which leaves 20 and 10 to the screen's
  // edges, the same margins as the corner button has on its side.
  const Ref<engine::UiRect> far = button("Far", {1800.0f, 1020.0f}, {1.0f, 1.0f});

  struct Case {
    glm::vec2 canvas;
    engine::ScreenRect screen, corner, middle, far;
  };
  // On the wide canvas Middle moves by half of 480 to 910 + 240 = 1150 and Far by all of it to
  // 2280. On the square one they move down by 420 and 840, to 935 and 1860. The axis without extra
  // room stays as laid out.
  const Case cases[] = {
      // The layout's own size: every rectangle where it was laid out.
      {{1920.0f, 1080.0f},
       {0, 0, 1920, 1080},
       {20, 10, 100, 50},
       {910, 515, 100, 50},
       {1800, 1020, 100, 50}},
      // A wider phone: 480 more to share along x.
      {{2400.0f, 1080.0f},
       {0, 0, 2400, 1080},
       {20, 10, 100, 50},
       {1150, 515, 100, 50},
       {2280, 1020, 100, 50}},
      // A square window: 840 more along y.
      {{1920.0f, 1920.0f},
       {0, 0, 1920, 1920},
       {20, 10, 100, 50},
       {910, 935, 100, 50},
       {1800, 1860, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canvas.x << " x " << c.canvas.y);
    // No tick follows before the checks: a rectangle has to reflect the canvas as it is when
    // asked.
    host->setInterfaceCanvas(c.canvas);
    EXPECT_EQ(full->worldRect(), c.screen);
    EXPECT_EQ(corner->worldRect(), c.corner);
    EXPECT_EQ(middle->worldRect(), c.middle);
    EXPECT_EQ(far->worldRect(), c.far);
  }
  // A point at the far button's new place is in it, its old place is not.
  host->setInterfaceCanvas({2400.0f, 1080.0f});
  // Far now covers 2280 to 2380 across and 1020 to 1070 down. The second point was inside its old
  // place, 1800 to 1900.
  EXPECT_TRUE(far->worldRect().contains(2300.0f, 1040.0f));
  EXPECT_FALSE(far->worldRect().contains(1850.0f, 1040.0f));
}

TEST(ScreenRectTest, ContainsTheLeftAndTopEdgesButNotTheRightAndBottom) {
  // Covers 10 to 40 across and 20 to 60 down. Leaving out the right and bottom edges means that of
  // two rectangles side by side just one contains a point on their common edge.
  const engine::ScreenRect rect{10.0f, 20.0f, 30.0f, 40.0f};
  const struct {
    float x, y;
    bool inside;
  } cases[] = {
      {10.0f, 20.0f, true},   // top-left corner
      {25.0f, 40.0f, true},   // middle
      {39.9f, 59.9f, true},   // just inside the far corner
      {40.0f, 30.0f, false},  // right edge
      {20.0f, 60.0f, false},  // bottom edge
      {9.9f, 30.0f, false},   // left of it
      {20.0f, 19.9f, false},  // above it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(rect.contains(c.x, c.y), c.inside);
  }
  // With no width and height, the left edge is also the excluded right edge, so not even its own
  // corner is inside. The outer parentheses keep the commas in the braces from splitting the
  // macro's argument.
  EXPECT_FALSE((engine::ScreenRect{5.0f, 5.0f, 0.0f, 0.0f}.contains(5.0f, 5.0f)));
}

// Sets each widget to something other than its default where one is known, so that a copy made
// from defaults would be noticed.
TEST_F(InterfaceWidgetsTest, InstantiatedWidgetsKeepTheirSettingsAndOwnTheirHandlers) {
  Ref<GameObject> original = host->createObject("Menu");
  Ref<Button> button = original->addComponent<Button>();
  // Blocks the original's button, which the copy has to take over along with the other settings.
  button->interactable = false;
  int originalCalls = 0;
  button->onClick.add(Callback<>(nullptr, "original", [&] { ++originalCalls; }));
  original->addComponent<Toggle>()->setIsOnWithoutNotify(true);
  original->addComponent<Image>()->setFillAmount(0.3f);
  Ref<engine::Text> text = original->addComponent<engine::Text>();
  text->text = "Play";
  text->alignment = engine::Text::Alignment::Left;
  original->addComponent<engine::UiRect>()->size = {200.0f, 80.0f};

  Ref<GameObject> copy = host->instantiate(*original);

  Ref<Button> copiedButton = copy->getComponent<Button>();
  // The lines below follow this reference, so the test stops here if the copy has no button.
  ASSERT_TRUE(copiedButton);
  EXPECT_FALSE(copiedButton->interactable);
  // The handler added to the original came along; the list is copied, not left empty.
  EXPECT_EQ(copiedButton->onClick.size(), 1u);
  EXPECT_TRUE(copy->getComponent<Toggle>()->isOn());
  EXPECT_EQ(copy->getComponent<Image>()->fillAmount(), 0.3f);
  EXPECT_EQ(copy->getComponent<engine::Text>()->text, "Play");
  EXPECT_EQ(copy->getComponent<engine::Text>()->alignment, engine::Text::Alignment::Left);
  EXPECT_EQ(copy->getComponent<engine::UiRect>()->size, glm::vec2(200.0f, 80.0f));

  int copyCalls = 0;
  // The copy inherited the blocked state, so without this its click would be refused and neither
  // count would rise.
  copiedButton->interactable = true;
  // Added after copying, so it must end up in the copy's list alone. That list now has two
  // entries, and the click below runs both.
  copiedButton->onClick.add(Callback<>(nullptr, "copy", [&] { ++copyCalls; }));
  EXPECT_EQ(button->onClick.size(), 1u);  // the original's list is untouched
  EXPECT_TRUE(copiedButton->click());
  EXPECT_EQ(copyCalls, 1);
  EXPECT_EQ(originalCalls, 1);  // the copied entry still calls the same handler
}

}  // namespace
