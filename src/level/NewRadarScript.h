// The level's radar: every living enemy is a blip on the radar face, placed
// by its offset from the player seen from above (world x and z become the
// blip's local x and y). Enemies beyond `distance` are hidden, or pinned to
// the rim in edge mode. With `mapRotation` the blip container turns with the
// player's heading; otherwise the compass needle turns.
//
// Sits on the radar face's object (the blips are its children); registered in
// the locator at creation. Starts itself once `radarBufferTime` seconds after
// its first frame and after each scene load; the level controller starts it
// after counting and after each kill. Lives with its level scene. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

namespace kit {
class CharacterDriver;
}

namespace game {

class GameManager;

class NewRadarScript final : public engine::Component {
 public:
  NewRadarScript() = default;
  NewRadarScript(const NewRadarScript&) = default;

  std::int32_t distance = 50;  // the radar's range, world units
  bool mapRotation = false;    // true: the blips turn with the player; false: the compass turns
  bool shouldEdge = false;     // edge mode of each new blip
  std::shared_ptr<const engine::Sprite> navSprites;  // image of every blip
  engine::Ref<engine::Image> navCompass;
  engine::Ref<engine::Image> navRadar;  // the radar face; parent of every blip
  glm::vec4 upArrowColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::shared_ptr<const engine::Sprite> upArrow;
  float arrowsSize = 1.0f;
  float radarBufferTime = 1.0f;  // seconds from a (re)start to the radar's own first drawing

  // The radar face's object.
  engine::Ref<engine::GameObject> Radar() const;
  std::int32_t Distance() const { return distance; }
  void SetDistance(std::int32_t value) { distance = value; }
  // Blips are moved every frame.
  bool ActiveRadar() const { return activeRadar; }

  // Looks up the level controller and the player again, rebuilds the blips
  // for the current enemy list and starts updating them.
  void StartTheRadar();
  // Destroys every blip (at the end of the frame).
  void ClearRadar();
  // The radar position of a world point: its x and z offset from the player.
  glm::vec2 GetNavPosition(const glm::vec3& worldPosition) const;

  // Scene-loaded notification while enabled: restarts the buffer.
  void OnSceneLoaded(engine::Scene scene, engine::LoadMode mode);

 protected:
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  void RestartBuffer();
  void DrawBlips();
  void UpdateBlips();

  engine::Ref<kit::CharacterDriver> player;
  engine::Ref<GameManager> enemyManager;
  bool radarBufferTimeActivated = false;
  bool activeRadar = false;
  float startRadarTimeCounter = 0.0f;
};

}  // namespace game
