/*
 * Lays out the how-to-play screen in code: a backdrop root with its own canvas, one row per entry
 * of a constant table, a back button and a full-screen loading panel. The root also carries the
 * TutorialScreen, which the button calls and which shows the loading panel before it loads the
 * menu.
 */
#include "game/content/TutorialContent.h"

#include <array>

#include "game/content/ContentKit.h"
#include "game/content/InterfaceContent.h"
#include "game/content/TutorialScreen.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiRect.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;
using K = ContentKit;

// `name` becomes the row's object name and is not displayed; `control` and `what` are its left and
// right texts.
struct ControlLine {
  const char* name;
  const char* control;
  const char* what;
};

constexpr std::array<ControlLine, 6> kControls = {{
    {"Move", "W A S D", "Walk; on a touch screen, drag the left stick."},
    {"Aim", "Mouse", "Aim at the pointer; touch: right stick, it fires."},
    {"Fire", "Left button", "Hold to keep shooting while the clip lasts."},
    {"Reload", "R", "Refills the clip from the ammunition you carry."},
    {"Weapons", "1  2  3", "Pistol, rifle and a rented special weapon."},
    {"Back", "Esc", "Pauses a stage; here, returns to the menu."},
}};

}  // namespace

void TutorialContent::Build(engine::Engine& engine) {
  constexpr float kWidth = InterfaceContent::kScreenWidth;
  constexpr float kHeight = InterfaceContent::kScreenHeight;

  Ref<GameObject> root =
      K::Backdrop(engine, "Tutorial", nullptr, 0, 0, kWidth, kHeight, K::kBackdrop);
  GameObject* top = root.tryGet();
  root->addComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  auto screen = root->addComponent<TutorialScreen>();

  K::Label(engine, "Title", top, 0, 60, kWidth, 110, "How to play", 72);
  Ref<GameObject> controls = K::Panel(engine, "Controls", top, 260, 220, 1400, 600);
  controls->getComponent<engine::UiRect>()->raycastTarget = false;
  // Rows are 84 high at a pitch of 100, so the sixth spans 500 to 584 of the panel's 600; a
  // seventh would start at 600, below its edge.
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const ControlLine& line = kControls[i];
    Ref<GameObject> row = K::Backdrop(engine, line.name, controls.tryGet(), 0,
                                      100.0f * static_cast<float>(i), 1400, 84, K::kPanel);
    row->getComponent<engine::UiRect>()->raycastTarget = false;
    K::Label(engine, "Control", row.tryGet(), 20, 10, 340, 64, line.control, 40);
    K::Label(engine, "Text", row.tryGet(), 380, 10, 1000, 64, line.what, 34);
  }
  Ref<engine::Button> back =
      K::ButtonWithLabel(engine, "BackToMenu", top, 760, 900, 400, 110, "Back to menu", 40);
  // Bound to a raw pointer: the screen component sits on the root above this button.
  back->onClick.add(engine::Callback<>::bind<&TutorialScreen::ReturnToMenu>(screen.tryGet()));

  Ref<GameObject> loading =
      K::Backdrop(engine, "Loading", top, 0, 0, kWidth, kHeight, {0.0f, 0.0f, 0.0f, 1.0f}, false);
  K::Label(engine, "Text", loading.tryGet(), 660, 500, 600, 80, "Loading...", 44);
  // ReturnToMenu dereferences this reference without a check, so it must be set here.
  screen->loading = loading;
  K::AnchorByPlace(engine, *top);
}

}  // namespace game
