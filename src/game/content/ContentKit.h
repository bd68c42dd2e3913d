// The small pieces every interface builder is made of: a rectangle on the
// "UI" layer, a label, a button with its label, a picture, a reward button,
// and click handlers that act on a scene object or component only while it
// still exists. Rectangles are in pixels of the 1920 × 1080 reference canvas,
// relative to the parent's rectangle. Called from scene factories, on the
// main thread; nothing here keeps state.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Callback.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

namespace engine {
class Engine;
}

namespace game {

class ContentKit {
 public:
  // The house colours: panel backgrounds, button faces, unearned stars.
  static inline const glm::vec4 kBackdrop{0.04f, 0.06f, 0.1f, 1.0f};
  // Panels are opaque: nothing of the screen under one shows through it.
  static inline const glm::vec4 kPanel{0.05f, 0.08f, 0.12f, 1.0f};
  static inline const glm::vec4 kButton{0.15f, 0.2f, 0.3f, 0.9f};
  static inline const glm::vec4 kHighlight{0.85f, 0.2f, 0.15f, 1.0f};

  // An interface object on the "UI" layer covering (x, y, w, h) of its parent.
  static engine::Ref<engine::GameObject> Panel(engine::Engine& engine, const std::string& name,
                                               engine::GameObject* parent, float x, float y,
                                               float w, float h, bool shown = true);
  // A panel with a plain coloured picture.
  static engine::Ref<engine::GameObject> Backdrop(engine::Engine& engine, const std::string& name,
                                                  engine::GameObject* parent, float x, float y,
                                                  float w, float h, glm::vec4 color,
                                                  bool shown = true);
  // A line of text that taps pass through.
  static engine::Ref<engine::Text> Label(engine::Engine& engine, const std::string& name,
                                         engine::GameObject* parent, float x, float y, float w,
                                         float h, const std::string& text, int size = 28);
  // A button face with a label child named `name` + "Label".
  static engine::Ref<engine::Button> ButtonWithLabel(engine::Engine& engine,
                                                     const std::string& name,
                                                     engine::GameObject* parent, float x, float y,
                                                     float w, float h, const std::string& text,
                                                     int size = 32);
  // A picture of a registered sprite; taps pass through it.
  static engine::Ref<engine::Image> Picture(engine::Engine& engine, const std::string& name,
                                            engine::GameObject* parent, float x, float y, float w,
                                            float h, std::string_view sprite, bool shown = true);

  // Anchors every interface rectangle under `root` (itself included) by where
  // it lies in its parent's layout, per axis: one that fills its parent
  // stretches with it; one in the first third keeps to the left or top edge,
  // in the last third to the right or bottom edge, else to the centre. So a
  // wider or taller screen keeps the corners' controls in their corners and
  // the panels in the middle.
  static void AnchorByPlace(engine::Engine& engine, engine::GameObject& root);

  // Adds a plain sprite of that name to the assets unless it is there already.
  static void EnsureSprite(engine::Engine& engine, std::string_view name);

  // A reward dispatcher of `type` on `button`, whose tap calls `Press`.
  template <auto Press>
  static engine::Ref<AdsManager> RewardButton(const engine::Ref<engine::Button>& button,
                                              AdType type) {
    engine::Ref<AdsManager> rewards = button->gameObject().addComponent<AdsManager>();
    rewards->adType = type;
    button->onClick.add(engine::Callback<>::bind<Press>(rewards.tryGet()));
    return rewards;
  }

  // A click handler keyed {target, tag} that calls `act(target)` while the
  // target exists; once it is gone the call raises the missing reference.
  template <typename T, typename Act>
  static engine::Callback<> On(const engine::Ref<T>& target, std::string_view tag, Act act) {
    return engine::Callback<>(target.tryGet(), tag,
                              [target, act = std::move(act)] { act(target.get()); });
  }

  // Click handlers that show or hide `object`.
  static engine::Callback<> Show(const engine::Ref<engine::GameObject>& object);
  static engine::Callback<> Hide(const engine::Ref<engine::GameObject>& object);
};

}  // namespace game
