/*
 * Builds interface objects by stacking components: `Panel` makes the object and its rectangle, and
 * the other builders add an image, text or button to it. Rectangles are first placed by plain
 * position and size; `AnchorByPlace` later derives anchors from those numbers. Call it once the
 * tree is complete, since children added afterwards are not visited.
 */
#include "game/content/ContentKit.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiRect.h"

namespace game {

using engine::GameObject;
using engine::Ref;

Ref<GameObject> ContentKit::Panel(engine::Engine& engine, const std::string& name,
                                  GameObject* parent, float x, float y, float w, float h,
                                  bool shown) {
  Ref<GameObject> object = engine.createObject(name, parent);
  object->setLayer(engine::Layers::UI);
  auto rect = object->addComponent<engine::UiRect>();
  rect->position = {x, y};
  rect->size = {w, h};
  object->setActive(shown);
  return object;
}

Ref<GameObject> ContentKit::Backdrop(engine::Engine& engine, const std::string& name,
                                     GameObject* parent, float x, float y, float w, float h,
                                     glm::vec4 color, bool shown) {
  Ref<GameObject> object = Panel(engine, name, parent, x, y, w, h, shown);
  object->addComponent<engine::Image>()->color = color;
  return object;
}

Ref<engine::Text> ContentKit::Label(engine::Engine& engine, const std::string& name,
                                    GameObject* parent, float x, float y, float w, float h,
                                    const std::string& text, int size) {
  Ref<GameObject> object = Panel(engine, name, parent, x, y, w, h);
  // A label can cover a whole button face, as in `ButtonWithLabel`, and would otherwise take the
  // taps meant for the button.
  object->getComponent<engine::UiRect>()->raycastTarget = false;
  auto label = object->addComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  return label;
}

Ref<engine::Button> ContentKit::ButtonWithLabel(engine::Engine& engine, const std::string& name,
                                                GameObject* parent, float x, float y, float w,
                                                float h, const std::string& text, int size) {
  Ref<GameObject> object = Backdrop(engine, name, parent, x, y, w, h, kButton);
  // The label is a child of the face, so its rectangle starts at 0, 0 and not at the button's own
  // x and y.
  Label(engine, name + "Label", object.tryGet(), 0, 0, w, h, text, size);
  return object->addComponent<engine::Button>();
}

Ref<engine::Image> ContentKit::Picture(engine::Engine& engine, const std::string& name,
                                       GameObject* parent, float x, float y, float w, float h,
                                       std::string_view sprite, bool shown) {
  // Must come before the lookup below, so that the name is registered by then.
  EnsureSprite(engine, sprite);
  Ref<GameObject> object = Panel(engine, name, parent, x, y, w, h, shown);
  object->getComponent<engine::UiRect>()->raycastTarget = false;
  auto image = object->addComponent<engine::Image>();
  image->sprite = engine.assets().sprite(sprite);
  image->preserveAspect = true;
  return image;
}

void ContentKit::EnsureSprite(engine::Engine& engine, std::string_view name) {
  if (!engine.assets().hasSprite(name)) {
    engine.assets().addSprite(engine::Sprite{std::string(name), 64, 64, ""});
  }
}

engine::Callback<> ContentKit::Show(const Ref<GameObject>& object) {
  // The tag is part of the handler's key, so showing and hiding the same object stay two distinct
  // handlers.
  return On(object, "show", [](GameObject& o) { o.setActive(true); });
}

engine::Callback<> ContentKit::Hide(const Ref<GameObject>& object) {
  return On(object, "hide", [](GameObject& o) { o.setActive(false); });
}

namespace {

// One axis of AnchorByPlace: whether it stretches, else its anchor.
void AnchorAxis(float position, float length, float parentLength, bool& stretch, float& anchor) {
  // Half a pixel of tolerance, so rounding in computed rectangles does not stop a full-size one
  // from stretching.
  constexpr float kSlack = 0.5f;
  stretch = std::abs(position) <= kSlack && std::abs(length - parentLength) <= kSlack;
  const float centre = position + length * 0.5f;
  // With a parent 1920 wide, the limits are 640 and 1280. A width of 200 at x = 100 has its centre
  // at 200 and gets 0; at x = 860 the centre is 960 and gives 0.5; at x = 1700 it is 1800 and
  // gives 1. A centre exactly on a limit counts as the middle.
  anchor = centre < parentLength / 3.0f ? 0.0f : centre > parentLength * 2.0f / 3.0f ? 1.0f : 0.5f;
}

void AnchorUnder(engine::GameObject& object, glm::vec2 parentLayout) {
  // An object without a rectangle passes its parent's layout on unchanged, so its children are
  // measured against the nearest rectangle above them.
  glm::vec2 layout = parentLayout;
  if (engine::Ref<engine::UiRect> rect = object.getComponent<engine::UiRect>()) {
    AnchorAxis(rect->position.x, rect->size.x, parentLayout.x, rect->stretchX, rect->anchor.x);
    AnchorAxis(rect->position.y, rect->size.y, parentLayout.y, rect->stretchY, rect->anchor.y);
    layout = rect->size;
  }
  for (const engine::Ref<engine::GameObject>& child : object.children()) {
    if (child) AnchorUnder(*child, layout);
  }
}

}  // namespace

void ContentKit::AnchorByPlace(engine::Engine& engine, engine::GameObject& root) {
  // The configured layout serves only when no ancestor of `root` has a rectangle; otherwise the
  // nearest one's size is used, so a subtree can be anchored on its own.
  glm::vec2 layout = engine.config().interfaceLayout;
  for (engine::Ref<engine::GameObject> up = root.parent(); up; up = up->parent()) {
    if (engine::Ref<engine::UiRect> rect = up->getComponent<engine::UiRect>()) {
      layout = rect->size;
      break;
    }
  }
  AnchorUnder(root, layout);
}

}  // namespace game
