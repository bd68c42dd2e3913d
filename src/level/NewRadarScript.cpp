/*
 * Runs in two phases switched by shared flags. A buffer timer counts up in onFrame until
 * StartTheRadar finds the level controller and the player, clears the old blips and draws one per
 * enemy; from then on activeRadar lets every frame turn the map or compass and re-place the blips
 * in UpdateBlips. A scene load returns to the first phase. DrawBlips ties each blip to its enemy
 * through a NavBlipReference, which UpdateBlips reads back, so the radar keeps no list of its own.
 */
#include "level/NewRadarScript.h"

#include <cstdint>

#include <glm/geometric.hpp>

#include "core/Locator.h"
#include "level/GameManager.h"
#include "level/NavBlipReference.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"

namespace game {

namespace {

constexpr float kBlipScale = 0.05f;
// A flat offset no longer than this has no usable direction, and dividing by its length could
// divide by zero.
constexpr float kShortestEdgeOffset = 0.00001f;

// Left squared so that range checks need no square root; compare it only with SquaredRange.
float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

// The square of a range in world units, squared in 64 bits: any 32-bit range
// fits, however wide.
float SquaredRange(std::int32_t range) {
  // Widening must come before the product: a range of 50000 squares to 2,500,000,000, past the
  // 32-bit limit of 2,147,483,647.
  const std::int64_t wide = range;
  return static_cast<float>(wide * wide);
}

// Adding and removing both build the callback here, so the removal names the same method and
// object as the subscription.
engine::Callback<engine::Scene, engine::LoadMode> SceneLoadedHandler(NewRadarScript* radar) {
  return engine::Callback<engine::Scene, engine::LoadMode>::bind<&NewRadarScript::OnSceneLoaded>(
      radar);
}

}  // namespace

void NewRadarScript::onCreated() {
  Locator::Add(this, false);
}

void NewRadarScript::onEnabled() {
  engine().scenes().sceneLoaded().add(SceneLoadedHandler(this));
}

void NewRadarScript::onDisabled() {
  engine().scenes().sceneLoaded().remove(SceneLoadedHandler(this));
}

void NewRadarScript::onFirstFrame() {
  RestartBuffer();
  enemyManager = Locator::Get<GameManager>();
  player = Locator::Get<kit::CharacterDriver>();
}

void NewRadarScript::OnSceneLoaded(engine::Scene scene, engine::LoadMode mode) {
  (void)scene;
  (void)mode;
  RestartBuffer();
}

// Clearing activeRadar makes onFrame return before it touches the player. Blips already drawn stay
// as they are until the next StartTheRadar.
void NewRadarScript::RestartBuffer() {
  startRadarTimeCounter = 0.0f;
  radarBufferTimeActivated = true;
  activeRadar = false;
}

engine::Ref<engine::GameObject> NewRadarScript::Radar() const {
  return engine::Ref<engine::GameObject>(navRadar->gameObject());
}

void NewRadarScript::onFrame() {
  if (radarBufferTimeActivated) {
    startRadarTimeCounter += engine().time().deltaTime();
    // The comparison is strict: with a buffer of 1 second and frames of 0.25, the fourth frame
    // reaches 1.0 and waits, and the fifth starts the radar.
    if (startRadarTimeCounter > radarBufferTime) {
      // Cleared whether or not both lookups succeeded, so the timer makes one attempt per restart.
      radarBufferTimeActivated = false;
      if (player && enemyManager) StartTheRadar();
    }
  }
  // A start made just above passes this check, so new blips are also updated in the frame that
  // draws them.
  if (!activeRadar) return;

  const float yaw = player->transform().yaw();
  if (mapRotation) {
    transform().setRotation(engine::Transform::fromEuler({0.0f, 0.0f, yaw}));
  } else {
    navCompass->transform().setRotation(engine::Transform::fromEuler({0.0f, 0.0f, -yaw}));
  }
  UpdateBlips();
}

// Does not stop the buffer timer: a call made while it runs is followed by another rebuild when it
// ends.
void NewRadarScript::StartTheRadar() {
  enemyManager = Locator::Get<GameManager>();
  player = Locator::Get<kit::CharacterDriver>();
  // Must precede DrawBlips, since it destroys every child it finds and would take the new blips
  // too.
  ClearRadar();
  DrawBlips();
  activeRadar = true;
}

void NewRadarScript::ClearRadar() {
  for (const engine::Ref<engine::GameObject>& blip : gameObject().children()) {
    if (blip) engine().destroy(*blip);
  }
}

// Height is dropped: with the player at (10, 0, 5), the point (13, 2, 9) gives (3, 4). The player
// must have been found first.
glm::vec2 NewRadarScript::GetNavPosition(const glm::vec3& worldPosition) const {
  const glm::vec3 centre = player->transform().position();
  return {worldPosition.x - centre.x, worldPosition.z - centre.z};
}

void NewRadarScript::DrawBlips() {
  const float range = SquaredRange(distance);
  engine::GameObject& face = navRadar->gameObject();
  for (const engine::Ref<engine::GameObject>& enemy : enemyManager->EnemyList()) {
    if (!enemy) continue;
    const engine::Transform& enemyPlace = enemy->transform();

    engine::Ref<engine::GameObject> blip =
        engine().createObject("NavMesh_" + engine::toText(enemy), &face);
    blip->transform().setLocalScale(glm::vec3(kBlipScale));
    engine::Ref<engine::Image> image = blip->addComponent<engine::Image>();
    image->sprite = navSprites;
    engine::Ref<NavBlipReference> reference = blip->addComponent<NavBlipReference>();
    reference->m_NavBlipReference = engine::Ref<engine::Transform>(enemy->transform());
    // Copied per blip, so a later change of shouldEdge reaches only blips drawn after it.
    reference->m_EdgeMode = shouldEdge;

    const glm::vec2 at = GetNavPosition(enemyPlace.position());
    blip->transform().setLocalPosition({at.x, at.y, 0.0f});
    // An enemy out of range starts hidden even in edge mode; UpdateBlips then pins it to the rim.
    if (SquaredDistance(player->transform().position(), enemyPlace.position()) > range) {
      blip->setActive(false);
    }

    engine::Ref<engine::GameObject> arrow = engine().createObject("Arrow", &*blip);
    arrow->transform().setLocalScale(glm::vec3(arrowsSize));
    arrow->transform().setLocalPosition(glm::vec3(0.0f));
    arrow->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Ref<engine::Image> arrowImage = arrow->addComponent<engine::Image>();
    arrowImage->sprite = upArrow;
    arrowImage->color = upArrowColor;
    arrow->setActive(false);
  }
}

void NewRadarScript::UpdateBlips() {
  const float range = SquaredRange(distance);
  const glm::vec3 centre = player->transform().position();
  engine::GameObject& face = navRadar->gameObject();
  const std::size_t count = face.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject& blip = face.child(i);
    // ClearRadar's blips go only at the end of the frame, so old ones can still be among the
    // children beside their replacements.
    if (!blip.isAlive()) continue;
    const NavBlipReference& reference = *blip.getComponent<NavBlipReference>();
    const engine::Ref<engine::Transform>& enemy = reference.m_NavBlipReference;
    // The enemy is gone: its blip is hidden here and stays a child until the next ClearRadar.
    if (!enemy) {
      if (blip.activeSelf()) blip.setActive(false);
      continue;
    }
    // The identity rotation keeps the blip upright while mapRotation turns its container.
    blip.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 enemyPosition = enemy->position();
    const glm::vec2 at = GetNavPosition(enemyPosition);
    // Height counts here though not in the blip's place. With distance 50 the limit is 2500, so an
    // offset of (30, 0, 40) is just inside.
    if (SquaredDistance(enemyPosition, centre) <= range) {
      if (!blip.activeSelf()) blip.setActive(true);
      blip.transform().setLocalPosition({at.x, at.y, 0.0f});
    } else if (reference.m_EdgeMode) {
      blip.setActive(true);
      glm::vec3 pinned{at.x, at.y, 0.0f};
      const float length = glm::length(pinned);
      // Scales the flat offset to length distance: with 50, (60, 80) has length 100 and becomes
      // (30, 40). An enemy directly overhead but out of range has no direction and goes to the
      // centre.
      pinned = length > kShortestEdgeOffset ? pinned * (static_cast<float>(distance) / length)
                                            : glm::vec3(0.0f);
      blip.transform().setLocalPosition(pinned);
    } else if (blip.activeSelf()) {
      blip.setActive(false);
    }
  }
}

}  // namespace game
