/*
 * Collects the shown interface objects of the loaded scenes and the kept scene into one
 * bottom-to-top list, then paints them one after another from their components. `draw` drives it:
 * `drawOrder` builds the list, `drawObject` paints each entry and hands overlays to `drawMarkers`,
 * and `drawRadar` follows the object that carries the gameplay references. Layout positions are in
 * reference pixels and pass through the `ReferenceViewport` into output pixels. Since later paint
 * covers earlier paint, the order of the list and of the steps inside `drawObject` decides what
 * stays visible.
 */
#include "client/InterfaceView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "client/MarkerPlacement.h"
#include "client/ReferenceViewport.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"
#include "client/WorldLayer.h"
#include "level/NewRadarScript.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/EnemyMarkerOverlay.h"
#include "platform/kit/TouchStick.h"
#include "ui/GameplayReferences.h"

namespace client {

namespace {

// Depth first, parent before children. A dead or inactive object cuts off its whole subtree,
// whereas one on another layer, or without an enabled rectangle, is left out itself while its
// children are still visited.
void Walk(const engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  if (!object.isAlive() || !object.activeInHierarchy()) return;
  if (object.layer() == engine::Layers::UI) {
    // `drawObject` reads this component's rectangle without a null check, so nothing may enter the
    // list without one.
    const engine::Ref<engine::UiRect> rect = object.getComponent<engine::UiRect>();
    if (rect && rect->enabled()) out.push_back(const_cast<engine::GameObject*>(&object));
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Walk(object.child(i), out);
}

// The object's nearest button (its own or an ancestor's), for greying.
bool InsideDisabledButton(const engine::GameObject& object) {
  // The search ends at the first button met on the way up, so an interactable button inside a
  // disabled one keeps its full colour.
  for (const engine::GameObject* at = &object; at; at = at->parentInWalk()) {
    if (auto button = at->getComponent<engine::Button>()) return !button->interactable;
  }
  return false;
}

}  // namespace

std::vector<engine::GameObject*> InterfaceView::drawOrder(const engine::Engine& engine) {
  std::vector<engine::Scene> scenes = engine.scenes().loadedScenes();
  const engine::Scene kept = engine.scenes().keptScene();
  // The kept scene may already be among the loaded ones; adding it twice would paint its objects
  // twice.
  if (kept.isValid() && std::find(scenes.begin(), scenes.end(), kept) == scenes.end()) {
    scenes.push_back(kept);
  }
  std::vector<engine::GameObject*> order;
  for (const engine::Scene& scene : scenes) {
    for (const engine::Ref<engine::GameObject>& root : engine.rootObjects(scene)) {
      if (root) Walk(*root, order);
    }
  }
  // The sort has to be stable, because the walk's order decides between equal canvas orders. A, B
  // and C with orders 0, 1 and 0 come out as A, C, B.
  std::stable_sort(
      order.begin(), order.end(), [](const engine::GameObject* a, const engine::GameObject* b) {
        return engine::Canvas::effectiveOrderOf(*a) < engine::Canvas::effectiveOrderOf(*b);
      });
  return order;
}

namespace {

// Whether the object or one of its parents shows a picture under it.
bool OnAPicture(const engine::GameObject& object) {
  for (const engine::GameObject* at = &object; at != nullptr; at = at->parentInWalk()) {
    if (const engine::Ref<engine::Image> image = at->getComponent<engine::Image>();
        image && image->enabled()) {
      return true;
    }
  }
  return false;
}

}  // namespace

void InterfaceView::draw(const engine::Engine& engine, const ReferenceViewport& viewport,
                         const WorldLayer& scene) {
  for (const engine::GameObject* object : drawOrder(engine)) {
    drawObject(*object, viewport, scene);
    // The radar is painted at this point in the order: over the object holding the references, but
    // under whatever comes later in the list.
    if (object->getComponent<game::GameplayReferences>()) drawRadar(engine, viewport);
  }
}

void InterfaceView::drawObject(const engine::GameObject& object, const ReferenceViewport& viewport,
                               const WorldLayer& scene) {
  const SDL_FRect rect = viewport.toOutput(object.getComponent<engine::UiRect>()->worldRect());
  const float scale = viewport.scale();
  const bool greyed = InsideDisabledButton(object);

  if (engine::Ref<engine::Image> image = object.getComponent<engine::Image>();
      image && image->enabled()) {
    SDL_Color color = SpritePainter::toColor(image->color);
    if (greyed) color = SpritePainter::shade(color, 0.5f);
    const bool filled = image->type == engine::Image::Type::Filled;
    const float share = filled ? image->fillAmount() : 1.0f;
    // The dark backing spans the full bar at 60% of the image's alpha. It must come before the
    // clip and the fill, so that it shows where the bar is empty.
    if (filled) painter_.fillRect(rect, {15, 18, 24, static_cast<Uint8>(color.a * 0.6f)});
    if (image->sprite) {
      if (filled) {
        // The sprite is painted at full size and cut by the clip, so a bar empties without
        // squeezing its picture: 200 pixels wide with a share of 0.25, it shows its left 50. The
        // extra pixel above and below keeps the sprite's edges from being cut.
        const SDL_Rect clip{static_cast<int>(std::floor(rect.x)), static_cast<int>(rect.y) - 1,
                            static_cast<int>(std::ceil(rect.w * share)),
                            static_cast<int>(std::ceil(rect.h)) + 2};
        painter_.canvas().setClip(clip);
      }
      painter_.paint(image->sprite->name, rect, color);
      // The clip is set on the painter's canvas; left in place, it would also cut what is painted
      // after this bar.
      if (filled) painter_.canvas().clearClip();
    } else {
      painter_.fillRect({rect.x, rect.y, rect.w * share, rect.h}, color);
    }
  }

  if (engine::Ref<engine::Toggle> toggle = object.getComponent<engine::Toggle>()) {
    // A switch at the right end: a green knob when on, grey when off.
    const float h = rect.h * 0.5f;
    // For a rectangle 40 high, `h` is 20: the track is 40 by 20, centred vertically, and starts 52
    // pixels left of the right end, leaving a gap of 12.
    const SDL_FRect track{rect.x + rect.w - h * 2.6f, rect.y + rect.h * 0.25f, h * 2.0f, h};
    painter_.fillRect(track,
                      toggle->isOn() ? SDL_Color{60, 170, 80, 255} : SDL_Color{70, 75, 85, 255});
    // The knob's centre sits half a track height from the chosen end. With `h` at 20 that is 30
    // pixels into the track when on and 10 when off, and a radius of 9 leaves a thin margin.
    const float knobX = toggle->isOn() ? track.x + track.w - h * 0.5f : track.x + h * 0.5f;
    painter_.fillCircle({knobX, track.y + h * 0.5f}, h * 0.45f, {235, 235, 240, 255});
  }

  if (engine::Ref<kit::TouchStick> stick = object.getComponentOfKind<kit::TouchStick>()) {
    const glm::vec2 centre(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    const float radius = std::min(rect.w, rect.h) * 0.5f;
    // Faint, so that a pickup or an enemy under a stick stays in sight: a
    // thin rim and a see-through knob, a little stronger while touched.
    const Uint8 alpha = stick->touched() ? 140 : 80;
    painter_.ring(centre, radius, std::max(2.0f, 4.0f * scale), {200, 210, 230, alpha});
    // The stick's y grows upwards while output y grows downwards, hence the minus. At full tilt
    // (length 1) the knob's centre is 0.6 of the radius out, and its own 0.3 still keeps it inside
    // the rim.
    const glm::vec2 knob = centre + glm::vec2(stick->value().x, -stick->value().y) * radius * 0.6f;
    painter_.ring(knob, radius * 0.3f, std::max(2.0f, 4.0f * scale), {220, 225, 235, alpha});
    painter_.fillCircle(knob, radius * 0.3f, {220, 225, 235, static_cast<Uint8>(alpha / 4)});
  }

  if (object.getComponent<kit::EnemyMarkerOverlay>()) drawMarkers(object, viewport, scene);

  if (engine::Ref<engine::Text> text = object.getComponent<engine::Text>();
      text && text->enabled()) {
    SDL_Color color = SpritePainter::toColor(text->color);
    if (greyed) color = SpritePainter::shade(color, 0.55f);
    const int size = static_cast<int>(std::lround(text->fontSize * scale));
    // A text written straight over the level (the HUD's name, timer and
    // counts) gets a soft dark shadow, so that it reads over a bright sky
    // as well as over the dark ground.
    if (scene.hasWorld() && !OnAPicture(object)) {
      // Two reference pixels, but at least one output pixel: a scale of 1 gives 2, and 0.4 rounds
      // 0.8 to 1. The shadow's alpha follows the text's, so a fading text takes its shadow with
      // it.
      const float drop = std::max(1.0f, std::round(2.0f * scale));
      text_.draw(text->text, size, {0, 0, 0, static_cast<Uint8>(color.a * 0.55f)},
                 {rect.x + drop, rect.y + drop, rect.w, rect.h}, text->alignment);
    }
    text_.draw(text->text, size, color, rect, text->alignment);
  }

  // The pause panel is recognised by its object's name, so renaming that object makes the key list
  // vanish.
  if (object.name() == "PausePopUp") {
    const engine::ScreenRect panel = object.getComponent<engine::UiRect>()->worldRect();
    // Measured from the panel, so the strip moves with it: for a panel 800 wide it is 740 wide and
    // runs from 480 to 570 below the panel's top.
    const SDL_FRect keys =
        viewport.toOutput(engine::ScreenRect{panel.x + 30, panel.y + 480, panel.width - 60, 90});
    text_.draw(kPauseKeys, static_cast<int>(std::lround(26 * scale)), {200, 205, 215, 255}, keys,
               engine::Text::Alignment::Center);
  }
}

void InterfaceView::drawMarkers(const engine::GameObject& object, const ReferenceViewport& viewport,
                                const WorldLayer& scene) {
  const engine::Ref<kit::EnemyMarkerOverlay> overlay =
      object.getComponent<kit::EnemyMarkerOverlay>();
  const float scale = viewport.scale();
  const glm::vec2 canvas = viewport.size();
  // The arrows keep out of the HUD's top bar: its shown rectangles (the
  // level's name, the timer, the enemy count, the corner controls) at the
  // top of the overlay's siblings.
  float topBar = 0.0f;
  if (const engine::GameObject* hud = object.parentInWalk()) {
    for (std::size_t i = 0; i < hud->childCount(); ++i) {
      const engine::GameObject& item = hud->child(i);
      if (&item == &object || !item.isAlive() || !item.activeInHierarchy()) continue;
      const engine::Ref<engine::UiRect> rect = item.getComponent<engine::UiRect>();
      if (!rect) continue;
      const engine::ScreenRect area = rect->worldRect();
      // Just flat items near the top count. On a canvas 1080 high that means a top edge above 216
      // and a height under 270, so a full-screen panel cannot push the arrows' area down. An item
      // at y 20 and 80 high puts the bar's bottom at 100.
      if (area.y < canvas.y * 0.2f && area.height < canvas.y * 0.25f) {
        topBar = std::max(topBar, area.y + area.height);
      }
    }
  }
  const MarkerPlacement placement(canvas, topBar);
  // How high over an enemy's feet its mark floats (the top-down view has no height).
  constexpr float kMarkHeight = 2.4f;
  for (const kit::EnemyMarkerOverlay::Marker& marker : overlay->markers()) {
    if (!marker.enemy) continue;
    const glm::vec3 feet = marker.enemy->transform().position();
    const std::optional<glm::vec2> at = scene.toReference(feet);
    const MarkerPlacement::Placed placed = placement.place(at, marker.bearing);
    // Full health gives red 102 and green 230, no health red 255 and green 80, so the mark turns
    // from green to red as the enemy weakens. This relies on health being a share from 0 to 1.
    const SDL_Color health{static_cast<Uint8>(255 * (1.0f - marker.health * 0.6f)),
                           static_cast<Uint8>(80 + 150 * marker.health), 60, 230};
    if (placed.onScreen) {
      // A small chevron over the enemy, coloured by its health.
      const std::optional<glm::vec2> over =
          scene.toReference(feet + glm::vec3(0.0f, kMarkHeight, 0.0f));
      // The raised point may have no place on the picture even when the feet do; the feet's place
      // then stands in. The tip is the lowest corner, 38 reference pixels above that point, and
      // the other two lie higher, so the chevron points down at the enemy.
      const glm::vec2 tip = viewport.toOutput(over.value_or(placed.at) + glm::vec2(0.0f, -38.0f));
      const std::array<glm::vec2, 3> chevron = {tip + glm::vec2(-10, -12) * scale,
                                                tip + glm::vec2(10, -12) * scale, tip};
      painter_.polygon(chevron, health);
      continue;
    }
    // Off the screen, or behind the camera: an arrow at the edge toward it.
    const glm::vec2 side(-placed.toward.y, placed.toward.x);
    // The tip reaches 24 beyond the placed point, and the base is 32 wide across it. As the area
    // ends 60 inside the canvas, an arrow pointing straight right still has 36 left between its
    // tip and the edge.
    const std::array<glm::vec2, 3> head = {viewport.toOutput(placed.at + placed.toward * 24.0f),
                                           viewport.toOutput(placed.at + side * 16.0f),
                                           viewport.toOutput(placed.at - side * 16.0f)};
    painter_.polygon(head, health);
  }
}

void InterfaceView::drawRadar(const engine::Engine& engine, const ReferenceViewport& viewport) {
  const engine::Ref<game::NewRadarScript> radar = engine.findObjectOfType<game::NewRadarScript>();
  if (!radar) return;
  const float scale = viewport.scale();
  // How much wider the canvas is than the layout. A canvas 2400 wide gives 480 and moves the face
  // from 1650 to 2130, so its right edge stays 30 from the canvas's, as it does at 1920.
  const float fromRight = viewport.size().x - ReferenceViewport::kWidth;
  const SDL_FRect face =
      viewport.toOutput(engine::ScreenRect{kRadarX + fromRight, kRadarY, kRadarSize, kRadarSize});
  const glm::vec2 centre(face.x + face.w * 0.5f, face.y + face.h * 0.5f);
  const float radius = face.w * 0.5f;
  painter_.fillCircle(centre, radius, {10, 30, 20, 190});
  painter_.ring(centre, radius, std::max(2.0f, 4.0f * scale), {90, 200, 120, 230});
  painter_.ring(centre, radius * 0.5f, std::max(1.0f, 1.5f * scale), {90, 200, 120, 110});
  painter_.fillRect({centre.x - radius, centre.y - 0.5f, radius * 2, 1.0f}, {90, 200, 120, 90});
  painter_.fillRect({centre.x - 0.5f, centre.y - radius, 1.0f, radius * 2}, {90, 200, 120, 90});

  // The compass needle: north turns with the compass image, when it turns.
  glm::vec3 north(0.0f, 1.0f, 0.0f);
  if (radar->navCompass) north = radar->navCompass->transform().rotation() * north;
  // The rotated vector's y points up and the output's down, so y changes sign: an unturned north
  // (0, 1) becomes (0, -1), the top of the face.
  const glm::vec2 needle = glm::vec2(north.x, -north.y);
  const glm::vec2 tip = centre + needle * (radius - 14.0f * scale);
  const glm::vec2 side(-needle.y, needle.x);
  const std::array<glm::vec2, 3> mark = {tip + needle * 12.0f * scale, tip + side * 8.0f * scale,
                                         tip - side * 8.0f * scale};
  painter_.polygon(mark, {240, 240, 240, 255});
  text_.draw("N", static_cast<int>(std::lround(18 * scale)), {240, 240, 240, 255},
             {tip.x - 20.0f * scale - needle.x * 20.0f * scale,
              tip.y - 12.0f * scale - needle.y * 20.0f * scale - 8.0f * scale, 40.0f * scale,
              24.0f * scale},
             engine::Text::Alignment::Center);

  // The player at the centre, the blips around it (the face turns them in
  // the rotating mode).
  painter_.fillCircle(centre, 6.0f * scale, {60, 140, 255, 255});
  // Without this reference the face, the needle and the player's dot still appear; just the blips
  // are missing.
  if (!radar->navRadar) return;
  const engine::GameObject& faceObject = radar->navRadar->gameObject();
  const glm::quat turn = faceObject.transform().localRotation();
  // Held at 1 or more, so that a distance of zero cannot end in a division by zero below.
  const float range = std::max(1.0f, static_cast<float>(radar->Distance()));
  for (std::size_t i = 0; i < faceObject.childCount(); ++i) {
    const engine::GameObject& blip = faceObject.child(i);
    if (!blip.isAlive() || !blip.activeSelf()) continue;
    const glm::vec3 local = turn * blip.transform().localPosition();
    glm::vec2 offset = glm::vec2(local.x, -local.y) / range;
    // Blips past the range stay at the rim in their true direction. With a range of 50, one at
    // (60, 80) gives (1.2, -1.6), of length 2, and ends as (0.6, -0.8); one at (15, 20) has length
    // 0.5 and sits halfway out.
    if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
    SDL_Color color{255, 255, 255, 255};
    std::string sprite = "RadarBlip";
    if (auto image = blip.getComponent<engine::Image>()) {
      color = SpritePainter::toColor(image->color);
      if (image->sprite) sprite = image->sprite->name;
    }
    const glm::vec2 at = centre + offset * (radius - 8.0f * scale);
    const float size = 14.0f * scale;
    painter_.paint(sprite, {at.x - size * 0.5f, at.y - size * 0.5f, size, size}, color);
  }
}

}  // namespace client
