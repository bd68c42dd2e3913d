/*
 * Decides whether a tap at the centre of an object would reach its button or toggle, and lists the
 * controls for which it would. WhyNot goes from checks on the object itself to a hit test at its
 * centre, and returns the first reason it meets. Find gathers the buttons, then the toggles, and
 * keeps those with an empty reason and a usable path.
 */
#include "tools/ReachableControls.h"

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InterfacePicker.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiRect.h"
#include "tools/ObjectPaths.h"

namespace game {

namespace {

// "" when the control on `object` takes taps, else why not.
std::string WhyNotTappable(engine::GameObject& object) {
  if (!object.activeInHierarchy()) return "hidden";
  // A button settles the answer alone: on an object that carries both, the toggle is not looked
  // at.
  if (engine::Ref<engine::Button> button = object.getComponent<engine::Button>()) {
    if (!button->enabled()) return "its button is disabled";
    return button->interactable ? "" : "not interactable";
  }
  if (engine::Ref<engine::Toggle> toggle = object.getComponent<engine::Toggle>()) {
    if (!toggle->enabled()) return "its toggle is disabled";
    return toggle->interactable ? "" : "not interactable";
  }
  return "no button or toggle";
}

}  // namespace

std::string ReachableControls::WhyNot(engine::Engine& engine, engine::GameObject& object) {
  if (std::string why = WhyNotTappable(object); !why.empty()) return why;
  const engine::Ref<engine::UiRect> rect = object.getComponent<engine::UiRect>();
  if (!rect || !rect->enabled()) return "no interface rectangle to tap";
  const engine::ScreenRect area = rect->worldRect();
  // The tap point is the middle of the rectangle: x 100 and width 50 give 125.
  const float x = area.x + area.width / 2.0f;
  const float y = area.y + area.height / 2.0f;
  const std::vector<engine::Ref<engine::GameObject>> hits =
      engine::InterfacePicker::objectsAt(engine, x, y);
  if (hits.empty()) return "the hit test finds nothing at its centre";
  // The very control a tap there goes to (Engine::tapAt asks the same).
  if (engine::InterfacePicker::controlOf(*hits.front()).tryGet() == &object) return "";
  // The name is that of the first object hit, which may be a part inside the covering panel.
  return "covered by " + hits.front()->name();
}

std::vector<ReachableControls::Control> ReachableControls::Find(engine::Engine& engine) {
  std::vector<engine::GameObject*> candidates;
  for (const engine::Ref<engine::Button>& button : engine.findObjectsOfType<engine::Button>()) {
    candidates.push_back(&button->gameObject());
  }
  for (const engine::Ref<engine::Toggle>& toggle : engine.findObjectsOfType<engine::Toggle>()) {
    candidates.push_back(&toggle->gameObject());
  }
  std::vector<Control> found;
  for (engine::GameObject* object : candidates) {
    if (!WhyNot(engine, *object).empty()) continue;
    std::string path = ObjectPaths::PathOf(engine, *object);
    // No path leads back to this control, so a caller could not name it in a script.
    if (path.empty()) continue;
    found.push_back({object, std::move(path)});
  }
  return found;
}

}  // namespace game
