// The component on a fired projectile. Once active it flies at `speed` along
// `direction`; when its travelled distance reaches `distance` the game's
// `projectileArrived` hook runs (the plain kit: deliver `hit` to `target`
// when there is one, then deactivate). The game's `projectileActivated` hook
// runs on every activation. Lives as long as its object (pooled, usually).
// Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/kit/HitRecord.h"

namespace kit {

class ProjectileMover final : public engine::Component {
 public:
  ProjectileMover() = default;
  ProjectileMover(const ProjectileMover&) = default;

  float speed = 60.0f;
  float distance = 0.0f;
  glm::vec3 direction{0.0f};
  engine::Ref<engine::GameObject> target;
  HitRecord hit;
  float travelled = 0.0f;

 protected:
  void onEnabled() override;
  void onFrame() override;

 private:
  bool arrived_ = false;  // the arrival hook ran for this flight
};

}  // namespace kit
