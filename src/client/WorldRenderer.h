// Draws the 3D level with OpenGL ES 3.0, from what the third-person view
// hands it each frame. The passes, in order:
//   1. shadow: the walls and every instanced mesh into a depth map seen from
//      the sun (a directional light), around the camera's pivot;
//   2. opaque: the static level (the tiled ground and the walls with shaded
//      edges, one buffer built once per level, one draw) and one instanced
//      draw per mesh kind (every character part, pickup and gun), lit by the
//      sun with its shadow, an ambient term and up to four short point
//      lights (muzzle flashes), faded into the sky by distance fog;
//   3. glow: the particles (one draw of points) and the tracers (one draw
//      of camera-facing strips), added over the picture.
// Every buffer keeps its room from frame to frame, so a steady fight draws
// without allocating. Needs a current GL ES 3 context for its whole life;
// throws std::runtime_error naming the shader when one does not compile.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <vector>

#include "client/GlBuffer.h"
#include "client/GlFramebuffer.h"
#include "client/GlProgram.h"
#include "client/GlTexture.h"
#include "client/GlVertexArray.h"
#include "client/WallBox.h"

namespace client {

class ParticlePool;

class WorldRenderer {
 public:
  // The mesh kinds drawn instanced; one draw each.
  enum class Mesh { Cube, Gem };
  static constexpr std::size_t kMeshKinds = 2;
  static constexpr int kMostLights = 4;
  static constexpr int kShadowSize = 1024;
  // The sky, which the fog fades into.
  static constexpr glm::vec3 kSky{0.63f, 0.74f, 0.86f};

  // One placed mesh: its model matrix, colour, and glow (x: a white flash,
  // 0 … 1; y: how much it lights itself).
  struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 glow{0.0f};
  };
  using Wall = WallBox;
  struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};
    float radius = 1.0f;
  };
  struct Tracer {
    glm::vec3 head{0.0f};
    glm::vec3 tail{0.0f};
    glm::vec4 color{1.0f};
    float width = 0.06f;
  };
  // Everything one frame shows; the view fills it, the renderer reads it.
  struct Frame {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 focus{0.0f};  // the shadow map is laid around it
    std::array<std::vector<Instance>, kMeshKinds> instances;
    std::vector<Tracer> tracers;
    std::array<PointLight, kMostLights> lights{};
    int lightCount = 0;
    const ParticlePool* particles = nullptr;

    std::vector<Instance>& of(Mesh mesh) { return instances[static_cast<std::size_t>(mesh)]; }
    // Empties the lists, keeping their room.
    void clear();
  };

  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Builds the static level: the ground, `groundSize` (x, z) around
  // `groundCentre`, and the walls. Called once per level.
  void setLevel(const glm::vec3& groundCentre, glm::vec2 groundSize, std::span<const Wall> walls);
  // Draws a frame into the bound framebuffer of `pixels` size.
  void draw(const Frame& frame, glm::ivec2 pixels);

  // Draw calls the last frame made, every pass counted.
  int drawCalls() const { return drawCalls_; }
  // Shadows on (the default) or off.
  void setShadows(bool on) { shadows_ = on; }
  bool shadows() const { return shadows_; }
  // The fog's start and end, in world units from the eye.
  void setFog(float start, float end) { fog_ = {start, end}; }

 private:
  struct MeshBuffers;
  struct Programs;

  void drawShadows(const Frame& frame, const glm::mat4& lightViewProjection);
  void drawOpaque(const Frame& frame, const glm::mat4& lightViewProjection);
  void drawGlow(const Frame& frame, glm::ivec2 pixels);
  void drawInstances(const Frame& frame);

  std::unique_ptr<Programs> programs_;
  std::array<std::unique_ptr<MeshBuffers>, kMeshKinds> meshes_;
  GlBuffer levelBuffer_;
  GlVertexArray levelArray_;
  int groundVertices_ = 0;
  int wallVertices_ = 0;
  GlTexture groundTexture_;
  GlTexture shadowMap_;
  GlFramebuffer shadowTarget_;
  GlBuffer particleBuffer_;
  GlVertexArray particleArray_;
  GlBuffer tracerBuffer_;
  GlVertexArray tracerArray_;
  std::vector<float> scratch_;  // vertices being filled, kept between frames
  int drawCalls_ = 0;
  bool shadows_ = true;
  glm::vec2 fog_{30.0f, 90.0f};
};

}  // namespace client
