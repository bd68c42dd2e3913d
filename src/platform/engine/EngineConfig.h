// `EngineConfig`: what an engine is made with (frame and physics steps, the
// background load's length, the platform and app identity, the random seed,
// the interface's layout size). A plain value, copied into the engine when
// it is made; a header of its own, so that settings can hold one without
// the engine's header.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "platform/engine/Application.h"

namespace engine {

struct EngineConfig {
  double frameSeconds = 1.0 / 60.0;  // a frame's length in fixed-step mode
  double physicsStepSeconds = 0.02;  // the fixed physics step
  int maxPhysicsStepsPerFrame = 8;   // a long frame drops the rest
  int asyncLoadFrames = 3;           // frames a background load takes
  RuntimePlatform platform = RuntimePlatform::Desktop;
  std::string appIdentifier = "com.stagestrike.game";
  std::string versionName = "1.0.0";
  std::uint32_t randomSeed = 1;
  // The screen, in interface pixels, that the interface rectangles are laid
  // out on; the live screen may be larger or smaller (setInterfaceCanvas).
  glm::vec2 interfaceLayout{1920.0f, 1080.0f};
};

}  // namespace engine
