// The pointer hit test: which interface objects lie under a point, topmost first.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/InterfacePicker.h"
#include "platform/engine/Layers.h"
#include "platform/engine/UiRect.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::InterfacePicker;
using engine::Layers;
using engine::Ref;

class InterfacePickerTest : public testing_support::EngineTest {
 protected:
  // An interface object covering (x, y, w, h) relative to its parent's rectangle.
  Ref<GameObject> panel(const std::string& name, Ref<GameObject> parent = {},
                        glm::vec4 area = {0.0f, 0.0f, 100.0f, 100.0f}) {
    // The default parent is an empty reference, which gives a null pointer here and so an object
    // at the top of the hierarchy.
    Ref<GameObject> object = host->createObject(name, parent.tryGet());
    // Objects on another layer are left out of the hit test, so without this line no panel would
    // ever be found.
    object->setLayer(Layers::UI);
    Ref<engine::UiRect> rect = object->addComponent<engine::UiRect>();
    rect->position = {area.x, area.y};
    rect->size = {area.z, area.w};
    return object;
  }

  // The canvas object has a rectangle of its own, 100 by 100 at the origin, so it is hit itself
  // and appears in the results below its children.
  Ref<GameObject> canvas(const std::string& name, int order) {
    Ref<GameObject> object = panel(name);
    object->addComponent<engine::Canvas>()->sortingOrder = order;
    return object;
  }

  // Keeps the picker's order, topmost first, so the tests can compare readable lists.
  std::vector<std::string> namesAt(float x, float y) {
    std::vector<std::string> names;
    for (const Ref<GameObject>& object : InterfacePicker::objectsAt(*host, x, y)) {
      names.push_back(object->name());
    }
    return names;
  }
};

TEST_F(InterfacePickerTest, LaterInTheHierarchyLiesOnTop) {
  Ref<GameObject> first = panel("First");
  Ref<GameObject> second = panel("Second");
  // Created last, but it sits under First, so it comes before Second in the walk.
  Ref<GameObject> child = panel("FirstChild", first);
  panel("Grandchild", child);

  // The walk goes parent before child: First, FirstChild, Grandchild, Second. What comes later is
  // drawn over what came before, so the result is that walk reversed.
  EXPECT_EQ(namesAt(50.0f, 50.0f),
            (std::vector<std::string>{"Second", "Grandchild", "FirstChild", "First"}));
}

TEST_F(InterfacePickerTest, HigherCanvasOrderLiesOnTopWhateverTheHierarchy) {
  Ref<GameObject> popup = canvas("Popup", 10);
  panel("PopupButton", popup);
  Ref<GameObject> hud = canvas("Hud", 0);
  panel("HudButton", hud);
  Ref<GameObject> below = canvas("Background", -5);
  panel("BackgroundArt", below);
  // A nested canvas takes its own order for what lies under it.
  Ref<GameObject> badge = panel("Badge", hud);
  badge->addComponent<engine::Canvas>()->sortingOrder = 20;
  panel("BadgeIcon", badge);

  // Sorted by canvas order first: 20, 10, 0, -5. Badge sits under Hud, yet its own order lifts it
  // over Popup. Within one order the later object in the walk comes first, so each child precedes
  // its parent.
  EXPECT_EQ(namesAt(10.0f, 10.0f),
            (std::vector<std::string>{"BadgeIcon", "Badge", "PopupButton", "Popup", "HudButton",
                                      "Hud", "BackgroundArt", "Background"}));
}

// The order is looked up from the object towards the root, and the first canvas met decides. Deep
// gets 3 from Outer until Inner has a canvas of its own and then -2, while Loose meets none and
// gets 0.
TEST_F(InterfacePickerTest, EffectiveOrderComesFromTheNearestCanvas) {
  Ref<GameObject> outer = canvas("Outer", 3);
  Ref<GameObject> inner = panel("Inner", outer);
  Ref<GameObject> deep = panel("Deep", inner);
  Ref<GameObject> loose = panel("Loose");

  EXPECT_EQ(engine::Canvas::effectiveOrderOf(*deep), 3);
  EXPECT_EQ(engine::Canvas::effectiveOrderOf(*loose), 0);
  inner->addComponent<engine::Canvas>()->sortingOrder = -2;
  EXPECT_EQ(engine::Canvas::effectiveOrderOf(*deep), -2);
  EXPECT_EQ(engine::Canvas::effectiveOrderOf(*outer), 3);
}

// Each object below fails for one reason, and apart from Elsewhere and NoRect each has a rectangle
// that covers the point (20, 20). Should one turn up in the result, its name tells which rule
// broke.
TEST_F(InterfacePickerTest, LeavesOutWhatCannotBeHit) {
  Ref<GameObject> root = panel("Root");
  panel("Hit", root);

  panel("Hidden", root)->setActive(false);
  Ref<GameObject> hiddenParent = panel("HiddenParent", root);
  // This child stays active itself and is left out because its parent is hidden.
  panel("UnderHiddenParent", hiddenParent);
  hiddenParent->setActive(false);
  panel("WorldLayer", root)->setLayer(Layers::Default);
  panel("NotATarget", root)->getComponent<engine::UiRect>()->raycastTarget = false;
  panel("RectDisabled", root)->getComponent<engine::UiRect>()->setEnabled(false);
  // Covers 60 to 70 both ways, so the point at 20 misses it.
  panel("Elsewhere", root, {60.0f, 60.0f, 10.0f, 10.0f});
  host->destroyImmediate(*panel("Destroyed", root));
  // Right layer and active, but without a rectangle there is no area to hit.
  host->createObject("NoRect", root.tryGet())->setLayer(Layers::UI);

  EXPECT_EQ(namesAt(20.0f, 20.0f), (std::vector<std::string>{"Hit", "Root"}));
}

TEST_F(InterfacePickerTest, ChildRectanglesFollowTheirParent) {
  Ref<GameObject> window = panel("Window", {}, {200.0f, 100.0f, 300.0f, 300.0f});
  panel("Close", window, {280.0f, 0.0f, 20.0f, 20.0f});

  // Close starts at 200 + 280 = 480 across and 100 + 0 = 100 down and is 20 wide and high, so
  // (490, 110) is inside it.
  EXPECT_EQ(namesAt(490.0f, 110.0f), (std::vector<std::string>{"Close", "Window"}));
  EXPECT_TRUE(namesAt(290.0f, 10.0f).empty());   // where Close would be without its parent
  // The window spans 200 to 200 + 300 = 500, and its far edge no longer belongs to it. Close ends
  // at the same 500, so nothing is hit.
  EXPECT_TRUE(namesAt(500.0f, 110.0f).empty());  // the window's right edge
}

TEST_F(InterfacePickerTest, EngineAsksThePicker) {
  Ref<GameObject> back = canvas("Back", 0);
  Ref<GameObject> front = canvas("Front", 1);

  const std::vector<Ref<GameObject>> expected{front, back};
  EXPECT_EQ(host->interfaceObjectsAt(5.0f, 5.0f), expected);
  EXPECT_EQ(InterfacePicker::objectsAt(*host, 5.0f, 5.0f), expected);
}

}  // namespace

namespace {

// Takes over the panel and canvas helpers. GoogleTest does not repeat the tests of the base
// fixture for this one.
class TapTest : public InterfacePickerTest {};

TEST_F(TapTest, TapClicksTheTopmostButtonUnderThePointAndOnlyThatOne) {
  std::vector<std::string> clicks;
  Ref<GameObject> back = panel("Back");
  back->addComponent<engine::Button>()->onClick.add(
      engine::Callback<>(nullptr, "back", [&] { clicks.push_back("back"); }));
  Ref<GameObject> front = panel("Front", {}, {0, 0, 50, 50});
  front->addComponent<engine::Button>()->onClick.add(
      engine::Callback<>(nullptr, "front", [&] { clicks.push_back("front"); }));
  // On top, but no target of the hit test: the tap passes it by.
  panel("Label", {}, {0, 0, 10, 10})->getComponent<engine::UiRect>()->raycastTarget = false;
  // The front button's own label, a target: the tap goes to the button.
  panel("FrontLabel", front, {20, 20, 10, 10});

  // Label covers this point but is no target, so Front is hit.
  EXPECT_EQ(host->tapAt(5, 5), front);
  // FrontLabel, 20 to 30 both ways, is hit here. It has no button, so the tap climbs to its
  // parent, Front.
  EXPECT_EQ(host->tapAt(25, 25), front);
  // Front ends at 50, so at 80 only Back is left.
  EXPECT_EQ(host->tapAt(80, 80), back);
  EXPECT_FALSE(host->tapAt(500, 500).exists());
  EXPECT_EQ(clicks, (std::vector<std::string>{"front", "front", "back"}));
}

TEST_F(TapTest, APanelOnTopWithoutAControlTakesTheTapAndNothingUnderItIsClicked) {
  std::vector<std::string> clicks;
  for (const char* name : {"Under", "Beside"}) {
    // The first letter chooses the place: Under starts at 0, beneath the cover, and Beside at 200,
    // clear of it.
    panel(name, {}, {name[0] == 'U' ? 0.0f : 200.0f, 0, 100, 100})
        ->addComponent<engine::Button>()
        ->onClick.add(
            engine::Callback<>(nullptr, name, [&clicks, name] { clicks.push_back(name); }));
  }
  // A loading screen over the first button, on a canvas above it.
  Ref<GameObject> cover = canvas("Cover", 10);

  // Cover is the topmost hit, and neither it nor a parent has a button. The search ends there and
  // does not go on to what lies beneath.
  EXPECT_FALSE(host->tapAt(50, 50).isSet());
  EXPECT_EQ(InterfacePicker::controlAt(*host, 50, 50), Ref<GameObject>());
  EXPECT_EQ(host->tapAt(250, 50)->name(), "Beside");
  // A hidden object is no longer hit, so the same point reaches Under again.
  cover->setActive(false);
  EXPECT_EQ(host->tapAt(50, 50)->name(), "Under");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Beside", "Under"}));
}

// The handler's exception is caught inside tapAt and logged, so the caller still learns which
// button was tapped.
TEST_F(TapTest, FailingClickHandlerIsLoggedAndTheTapStillReportsItsTarget) {
  Ref<GameObject> button = panel("Broken");
  button->addComponent<engine::Button>()->onClick.add(
      engine::Callback<>(nullptr, "fails", [] { throw std::runtime_error("click failed"); }));
  // Only interfaceObjectsAtPointer depends on this position; tapAt is given its own coordinates.
  host->input().setPointerPosition({5, 5});
  ASSERT_EQ(host->interfaceObjectsAtPointer().size(), 1u);
  EXPECT_EQ(host->tapAt(5, 5), button);
  EXPECT_EQ(errors(), std::vector<std::string>{"click failed"});
}

// A button's handler that needs what its component sets up on its first frame.
class SetUpOnFirstFrame final : public engine::Component {
 public:
  // Declaring any constructor, the copy constructor below included, removes the implicit default
  // one, so it is asked for by name.
  SetUpOnFirstFrame() = default;
  SetUpOnFirstFrame(const SetUpOnFirstFrame&) = default;
  bool ready = false;
  // Throws when called too early. The tap would log that as an error, and the test looks for one.
  void Press() {
    if (!ready) throw std::runtime_error("pressed before its first frame");
  }

 protected:
  void onFirstFrame() override { ready = true; }
};

TEST_F(TapTest, ATapBetweenFramesMeetsAButtonShownInTheLastFrameSetUp) {
  host->tick();
  // Shown during a frame's work (a pop-up opening), drawn, tapped before the
  // next frame begins.
  Ref<GameObject> popUp = panel("PopUp");
  auto handler = popUp->addComponent<SetUpOnFirstFrame>();
  popUp->addComponent<engine::Button>()->onClick.add(
      engine::Callback<>::bind<&SetUpOnFirstFrame::Press>(handler.tryGet()));
  // Adding a component does not run its first frame, so the handler is still unprepared when the
  // tap comes.
  ASSERT_FALSE(handler->ready);
  // The tap has to run the outstanding first frame before it clicks: no tick lies in between, yet
  // ready is true afterwards and Press did not throw.
  EXPECT_EQ(host->tapAt(5, 5), popUp);
  EXPECT_TRUE(handler->ready);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors().empty()) << errors().front();
  host->tick();  // its first frame does not run twice
  EXPECT_TRUE(errors().empty());
}

}  // namespace
