// The level in 3D, seen from behind and above the player's shoulder: the
// world layer that draws with OpenGL ES. Each frame it reads the active
// scenes' own objects and their kit state, as the top-down view does — the
// "Ground" object, the walls (kit::BoxCollider), the characters
// (kit::CharacterDriver with its SphereCollider, CharacterVitality and gun),
// the pickups (game::HealthPickup, AmmoPickup, WeaponPickup), the
// projectiles (kit::ProjectileMover) and the short-lived effects
// (engine::AutoHide, by name) — and turns them into instanced meshes,
// tracers, point lights and particles for its WorldRenderer. It keeps no
// engine references: the characters' motion is kept by ObjectId and dropped
// when the character goes; the level's static geometry is rebuilt when the
// ground or the walls are other objects than before.
//
// Construct it with the GL ES 3 context current (`GlContext`); it needs
// nothing else, and must go before the context does:
//
//     client::GlContext gl(client::GlContext::Mode::Window, 1280, 720);
//     auto layer = std::make_unique<client::ThirdPersonView>();
//
// Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/CharacterMotion.h"
#include "client/ParticlePool.h"
#include "client/ThirdPersonCamera.h"
#include "client/WorldLayer.h"
#include "client/WorldRenderer.h"
#include "platform/engine/ObjectId.h"
#include "platform/engine/Ref.h"

namespace engine {
class AutoHide;
}
namespace kit {
class BoxCollider;
class CharacterDriver;
class ProjectileMover;
}  // namespace kit
namespace game {
class AmmoPickup;
class HealthPickup;
class WeaponPickup;
}  // namespace game

namespace client {

class ThirdPersonView final : public WorldLayer {
 public:
  static constexpr std::size_t kParticles = 4096;

  ThirdPersonView();

  void follow(const engine::Engine& engine, glm::vec2 canvas) override;
  bool hasWorld() const override { return hasWorld_; }
  void drawGl(const engine::Engine& engine, glm::ivec2 pixels) override;
  // The enemies' health bars and the crosshair.
  void drawCanvas(const engine::Engine& engine, SpritePainter& painter,
                  const ReferenceViewport& viewport) const override;
  std::optional<glm::vec2> toReference(const glm::vec3& world) const override;
  // The keys relative to the camera: forward is where it looks, on the ground.
  glm::vec2 moveAxes(glm::vec2 keys) const override;
  // From the player toward what the ray through the pointer meets first: a
  // wall, an enemy, or the height of the player's gun.
  std::optional<glm::vec2> aimAxes(glm::vec2 pointer) const override;
  bool looksWithMouse() const override { return true; }
  void turn(glm::vec2 mouseDelta) override { camera_.turn(mouseDelta); }

  const ThirdPersonCamera& camera() const { return camera_; }
  WorldRenderer& renderer() { return renderer_; }
  const ParticlePool& particles() const { return particles_; }
  // Characters whose motion is kept (those seen at the last follow).
  std::size_t motionCount() const { return motion_.size(); }

 private:
  struct Body {
    glm::vec3 position{0.0f};
    float radius = 0.45f;
    float height = 1.8f;
  };

  void followScene(const engine::Engine& engine, glm::vec2 canvas);
  void drawScene(const engine::Engine& engine, glm::ivec2 pixels);
  void readLevel(const engine::Engine& engine);
  void moveCharacters(const engine::Engine& engine, float seconds);
  void spawnEffects(const engine::Engine& engine);
  void addCharacters(const engine::Engine& engine);
  void addPickups(const engine::Engine& engine);
  void addShots(const engine::Engine& engine);

  // Empties the scratch lists below, keeping their room.
  void release();

  // What the scenes hold, gathered for one call and let go after it: the
  // lists keep their room from frame to frame, never their references.
  mutable std::vector<engine::Ref<kit::CharacterDriver>> drivers_;
  std::vector<engine::Ref<kit::BoxCollider>> boxes_;
  std::vector<engine::Ref<engine::AutoHide>> effects_;
  std::vector<engine::Ref<kit::ProjectileMover>> movers_;
  std::vector<engine::Ref<game::HealthPickup>> healthPickups_;
  std::vector<engine::Ref<game::AmmoPickup>> ammoPickups_;
  std::vector<engine::Ref<game::WeaponPickup>> weaponPickups_;

  ThirdPersonCamera camera_;
  WorldRenderer renderer_;
  WorldRenderer::Frame frame_;
  ParticlePool particles_{kParticles};
  std::unordered_map<engine::ObjectId, CharacterMotion> motion_;
  std::vector<ThirdPersonCamera::Box> walls_;
  std::vector<engine::ObjectId> levelKey_;        // the ground and walls drawn now
  std::vector<engine::ObjectId> wallsSeen_;       // scratch for the key
  std::vector<engine::ObjectId> charactersSeen_;  // scratch: who keeps a motion
  std::vector<Body> enemies_;                     // living enemies, for aiming
  // Effects and projectiles shown at the last follow, to tell new ones and
  // spent ones (with their last place, for the impact's sparks).
  std::vector<engine::ObjectId> effectsShown_;
  std::vector<engine::ObjectId> effectsNow_;
  std::vector<std::pair<engine::ObjectId, glm::vec3>> shotsShown_;
  std::vector<std::pair<engine::ObjectId, glm::vec3>> shotsNow_;
  std::vector<WorldRenderer::PointLight> flashes_;
  glm::vec2 canvas_{1920.0f, 1080.0f};
  glm::vec3 player_{0.0f};
  bool hasPlayer_ = false;
  bool hasWorld_ = false;
  double gameTime_ = -1.0;    // the game's time at the last follow
  double clock_ = 0.0;        // the view's own: game time, less the pauses
  unsigned random_ = 12345u;  // the particles' own scatter, not the game's
};

}  // namespace client
