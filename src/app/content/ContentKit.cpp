/*
 * Builds the small pieces that interface scenes are put together from. Panel lays the groundwork,
 * an object on the UI layer with a rectangle, and Backdrop, Label and Picture each add one
 * drawable to it; ButtonWithLabel stacks a Label on a Backdrop. Show and Hide make callbacks that
 * switch an object on or off.
 */
#include "app/content/ContentKit.h"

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
  // Takes the caption out of the hit test, so a tap on it goes to what lies beneath.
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
  // The label is a child of the button, so 0, 0 with the same w and h covers it exactly; a button
  // named PlayButton gets a child named PlayButtonLabel.
  Label(engine, name + "Label", object.tryGet(), 0, 0, w, h, text, size);
  return object->addComponent<engine::Button>();
}

Ref<engine::Image> ContentKit::Picture(engine::Engine& engine, const std::string& name,
                                       GameObject* parent, float x, float y, float w, float h,
                                       std::string_view sprite, bool shown) {
  // Has to come before the lookup below, so that a name not registered yet still finds a sprite.
  EnsureSprite(engine, sprite);
  Ref<GameObject> object = Panel(engine, name, parent, x, y, w, h, shown);
  object->getComponent<engine::UiRect>()->raycastTarget = false;
  auto image = object->addComponent<engine::Image>();
  image->sprite = engine.assets().sprite(sprite);
  image->preserveAspect = true;
  return image;
}

// Registers a 64 by 64 entry only when the name is free; a sprite already there is left alone, so
// a second call changes nothing.
void ContentKit::EnsureSprite(engine::Engine& engine, std::string_view name) {
  if (!engine.assets().hasSprite(name)) {
    engine.assets().addSprite(engine::Sprite{std::string(name), 64, 64, ""});
  }
}

// The object is not touched here; it is switched when the callback runs.
engine::Callback<> ContentKit::Show(const Ref<GameObject>& object) {
  return On(object, "show", [](GameObject& o) { o.setActive(true); });
}

engine::Callback<> ContentKit::Hide(const Ref<GameObject>& object) {
  return On(object, "hide", [](GameObject& o) { o.setActive(false); });
}

}  // namespace game
