// Builds the level select scene, "Lvl_Select", under one root, "LevelSelect",
// on a canvas of its own:
//   Page1 / Page2      six level entries each ("Level01", "Level02" …): the
//                      entry's face selects it and plays its "Selected"
//                      animation, its "Start" button loads the level behind
//                      the screen's loading panel; "Stars/Star1" … "Star3"
//                      light up from the stored stars
//   Arrow1 / Arrow2    the page arrows (Arrow1, shown with the first page,
//                      turns to the second; Arrow2 turns back)
//   BackButton         returns to "menu", as the back key does
//   WeaponsButton      opens the weapons and power-ups panel; carries the
//                      "new" banner ("NewBanner") until it is first pressed
//   WeaponsPanel       the nine reward buttons (three power-ups, three
//                      pistols, three rifles) with their elements, lock
//                      images, equipped labels and ad labels; the grenade
//                      offer button; Close
//   GrenadePopUp       the grenade offer: RequestPage with its reward button,
//                      ReceivedPage once paid
//   Loading            the screen's loading panel
// The root carries the selection, the stored stars, the screen's loads,
// pages and back key, and the power-up controller. Rectangles are in pixels
// of the 1920 × 1080 reference canvas. Everything dies with the scene.
// Called from the scene's factory, on the main thread.
#pragma once

#include "core/Levels.h"
namespace engine {
class Engine;
}

namespace game {

class LevelSelectContent {
 public:
  // The canvas order of the screen: under the interface root's canvases, so
  // that the root's loading and quit panels cover it.
  static constexpr int kCanvasOrder = 10;
  // The levels are shown in play order on pages of this many; the pages
  // follow from the count of levels.
  static constexpr int kLevelsPerPage = 6;
  static constexpr int kPages =
      (static_cast<int>(kLevelCount) + kLevelsPerPage - 1) / kLevelsPerPage;

  static void Build(engine::Engine& engine);
};

}  // namespace game
