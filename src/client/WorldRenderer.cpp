/*
 * Turns a frame's instances, tracers, lights and particles, together with a static level, into
 * OpenGL ES draws. The constructor builds the programs and fixes each vertex array's layout, so
 * the GL context must be current by then; setLevel() replaces the level's vertices as a whole.
 * draw() uploads the instances, renders walls and instances into the shadow map, draws everything
 * solid with light and fog, and last adds the tracers and particles. The shader text, the float
 * counts and the attribute offsets describe the same vertex layouts and have to change together.
 */
#include "client/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "client/ParticlePool.h"

namespace client {

namespace {

// ---- shaders ----

// Attribute locations, shared by every program that reads the same buffer.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
// These numbers repeat the layout qualifiers in the shader text, so a change here needs the same
// change there. The particle and tracer programs give the low locations their own meaning, over
// vertex arrays of their own.
constexpr GLuint kLevelColor = 2;
constexpr GLuint kLevelEdge = 3;
constexpr GLuint kModel = 4;  // 4 … 7, a column each
constexpr GLuint kInstanceColor = 8;
constexpr GLuint kInstanceGlow = 9;

// The sun, the ambient light, the point lights and the fog: the same for
// the level and the instanced meshes.
constexpr const char* kLighting = R"(
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uShadowOn;
uniform mat4 uLightViewProjection;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uPointPlace[4];
uniform vec3 uPointColor[4];

float sunlit(vec3 world, vec3 normal) {
  vec4 light = uLightViewProjection * vec4(world + normal * 0.04, 1.0);
  vec3 at = light.xyz / light.w * 0.5 + 0.5;
  if (at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0) return 1.0;
  // One comparison, filtered linearly over its four texels: soft enough.
  return texture(uShadowMap, vec3(at.xy, at.z - 0.0015));
}

vec3 lit(vec3 albedo, vec3 normal, vec3 world) {
  float sun = max(dot(normal, uSunDirection), 0.0);
  if (uShadowOn > 0.5 && sun > 0.0) sun *= sunlit(world, normal);
  vec3 light = uAmbient * (0.75 + 0.25 * normal.y) + uSunColor * sun;
  // Unused lights are black: a fixed loop the compiler unrolls.
  for (int i = 0; i < 4; ++i) {
    vec3 toward = uPointPlace[i].xyz - world;
    float reach = clamp(1.0 - length(toward) / uPointPlace[i].w, 0.0, 1.0);
    light += uPointColor[i] * reach * reach * (0.35 + 0.65 * max(dot(normal, normalize(toward)), 0.0));
  }
  return albedo * light;
}

vec3 fogged(vec3 color, vec3 world) {
  float fog = smoothstep(uFog.x, uFog.y, distance(world, uEye));
  return mix(color, uFogColor, fog);
}
)";

// What the lit programs' vertex shaders hand their fragment shaders: the
// world place, the normal, the colour and one more vector (the level's
// edges, the instances' glow). `VARYING` is `out` or `in`.
constexpr const char* kLitVaryings = R"(
VARYING vec3 vWorld;
VARYING vec3 vNormal;
VARYING vec4 vColor;
VARYING vec4 vExtra;
)";

// The shared declarations with `VARYING` made `out` or `in`.
std::string Varyings(const char* direction) {
  std::string text = kLitVaryings;
  // Each search resumes where the last word was put in; neither "out" nor "in" contains the token,
  // so the loop ends once the four declarations are done.
  for (std::size_t at = text.find("VARYING"); at != std::string::npos;
       at = text.find("VARYING", at)) {
    text.replace(at, 7, direction);
  }
  return text;
}

// Every lit vertex shader's start: a place and a normal per vertex.
constexpr const char* kLitVertexHead = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
)";

constexpr const char* kLevelVertexInputs = R"(
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEdge;
)";

// There is no model matrix: setLevel() has already turned and placed the vertices in world space.
constexpr const char* kLevelVertexMain = R"(
void main() {
  vWorld = aPosition;
  vNormal = aNormal;
  vColor = aColor;
  vExtra = aEdge;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentHead = R"(#version 300 es
precision highp float;
out vec4 outColor;
)";

constexpr const char* kLevelFragmentUniforms = R"(
uniform sampler2D uGround;
)";

// The colour's alpha is a switch, not an opacity: 1 picks the ground texture, 0 the bevel. For the
// bevel, vExtra holds the point's place on its face and the face's size, in world units. On a 4 by
// 3 face the point (0.07, 1.5) is 0.07 from the nearest edge, so smoothstep gives 0.5 and the
// colour is scaled by 0.775; from 0.14 inward it is unchanged.
constexpr const char* kLevelFragmentMain = R"(
void main() {
  vec3 albedo = vColor.rgb;
  if (vColor.a > 0.5) {
    albedo *= texture(uGround, vWorld.xz * 0.25).rgb;
  } else {
    // A bevel: each face darkens toward its edges.
    vec2 edge = min(vExtra.xy, vExtra.zw - vExtra.xy);
    float bevel = smoothstep(0.0, 0.14, min(edge.x, edge.y));
    albedo *= mix(0.55, 1.0, bevel);
  }
  vec3 normal = normalize(vNormal);
  outColor = vec4(fogged(lit(albedo, normal, vWorld), vWorld), 1.0);
}
)";

constexpr const char* kMeshVertexInputs = R"(
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aGlow;
)";

// mat3(aModel) keeps a normal's direction right under a uniform scale, and for the cube's faces
// under a scale along its own axes. Its length may change, which the fragment shader undoes by
// normalizing.
constexpr const char* kMeshVertexMain = R"(
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vColor = aColor;
  vExtra = aGlow;
  gl_Position = uViewProjection * world;
}
)";

// Glow y adds the instance's own colour regardless of light and shadow; glow x then blends the
// result toward white, so x = 1 is pure white whatever the lighting. Fog comes last and so covers
// glowing things too.
constexpr const char* kMeshFragmentMain = R"(
void main() {
  vec3 normal = normalize(vNormal);
  vec3 color = lit(vColor.rgb, normal, vWorld) + vColor.rgb * vExtra.y;
  color = mix(color, vec3(1.0), vExtra.x);
  outColor = vec4(fogged(color, vWorld), 1.0);
}
)";

// The depth programs read the place and the model matrix at the same locations as the lit ones,
// which lets the shadow pass reuse the same vertex arrays. Their uViewProjection receives the
// light's matrix, not the camera's.
constexpr const char* kLevelDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

constexpr const char* kMeshDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Converts a size in world units to pixels: drawGlow() passes pixels per unit at distance one, and
// dividing by w shrinks it with depth. At 720 pixels high with a projection factor of 1.5 the
// scale is 540, so a particle of size 0.2 at depth 10 is 10.8 pixels wide. The floor of 0.1 keeps
// the divisor positive for points at or behind the eye.
constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uViewProjection;
uniform float uPointScale;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  gl_PointSize = clamp(aSize * uPointScale / max(gl_Position.w, 0.1), 1.0, 96.0);
  vColor = aColor;
}
)";

// Cuts the square point down to a disc: d is 0 in the middle and 1 at the rim, and the corners
// beyond are dropped. Opacity falls as 1 − d², so halfway out it is still 0.75.
constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() {
  float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
  if (d > 1.0) discard;
  outColor = vec4(vColor.rgb, vColor.a * (1.0 - d * d));
}
)";

constexpr const char* kTracerVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vColor = aColor;
}
)";

constexpr const char* kTracerFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// ---- meshes built in code ----

constexpr int kMeshFloats = 6;    // position, normal
constexpr int kLevelFloats = 14;  // position, normal, colour, edge
// Three floats of position, four of colour and one of size; a tracer vertex has no size, hence
// seven. The drawing code that fills the scratch list must write exactly this many per vertex, or
// all the vertices after it shift.
constexpr int kParticleFloats = 8;
constexpr int kTracerFloats = 7;

void Push(std::vector<float>& out, const glm::vec3& a, const glm::vec3& b) {
  out.insert(out.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
}

// The six faces of a box as (normal, first edge, second edge) around its centre.
struct Face {
  glm::vec3 normal;
  glm::vec3 u;
  glm::vec3 v;
};
// In each row u × v points opposite to the normal, so the triangles wind clockwise seen from
// outside. draw() keeps face culling off, and lighting uses the stored normal, so the winding does
// not show; turning culling on would make it matter.
constexpr std::array<Face, 6> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};

// A unit cube around the origin.
std::vector<float> CubeMesh() {
  std::vector<float> out;
  for (const Face& face : kFaces) {
    const glm::vec3 c = face.normal * 0.5f;
    const glm::vec3 u = face.u * 0.5f;
    const glm::vec3 v = face.v * 0.5f;
    // Two triangles per face without an index buffer: corners are not shared, because each face
    // needs its own normal. Six faces of six vertices make 36.
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1),
                                   glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      Push(out, c + u * corner.x + v * corner.y, face.normal);
    }
  }
  return out;
}

// An octahedron a unit across: the weapon pickups' gem.
std::vector<float> GemMesh() {
  std::vector<float> out;
  const glm::vec3 top(0, 0.5f, 0);
  const glm::vec3 bottom(0, -0.5f, 0);
  const std::array<glm::vec3, 4> ring = {glm::vec3(0.35f, 0, 0), glm::vec3(0, 0, 0.35f),
                                         glm::vec3(-0.35f, 0, 0), glm::vec3(0, 0, -0.35f)};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const glm::vec3 a = ring[i];
    const glm::vec3 b = ring[(i + 1) % ring.size()];
    for (const glm::vec3& tip : {top, bottom}) {
      // The cross product points inward for the upper tip and outward for the lower, so only the
      // upper one is flipped. For the first edge, from (0.35, 0, 0) to (0, 0, 0.35), the top gives
      // (−0.175, −0.1225, −0.175) before normalizing, which the sign turns outward.
      const glm::vec3 normal =
          glm::normalize(glm::cross(b - a, tip - a)) * (tip.y > 0 ? -1.0f : 1.0f);
      Push(out, a, normal);
      Push(out, b, normal);
      Push(out, tip, normal);
    }
  }
  return out;
}

// The ground's tiles: two by two tiles of two world units, grout between
// them, each tile a little lighter or darker, with a fine grain.
std::vector<std::uint8_t> GroundPicture(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  const int tile = size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int tx = x / tile;
      const int ty = y / tile;
      // At 128 texels a tile is 64 wide, so columns 0, 1, 64 and 65 are grout, and rows likewise.
      // The level shader spreads the picture over four world units, which makes a joint 0.0625
      // units wide.
      const bool grout = x % tile < 2 || y % tile < 2;
      // A hash of the coordinates stands in for a random generator, so the picture is the same on
      // every run. The unsigned products may wrap, which is well defined. The remainder 0 … 16
      // becomes −0.5 … 0.5, and the factor 0.08 below limits the change in shade to 0.04 either
      // way.
      const std::uint32_t grain =
          (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
      const float noise = static_cast<float>((grain >> 7) % 17) / 16.0f - 0.5f;
      float shade = (tx + ty) % 2 == 0 ? 1.0f : 0.9f;
      shade += noise * 0.08f;
      if (grout) shade = 0.62f;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::clamp(96.0f * shade, 0.0f, 255.0f));
      p[1] = static_cast<std::uint8_t>(std::clamp(112.0f * shade, 0.0f, 255.0f));
      p[2] = static_cast<std::uint8_t>(std::clamp(90.0f * shade, 0.0f, 255.0f));
      p[3] = 255;
    }
  }
  return pixels;
}

glm::mat4 LightViewProjection(const glm::vec3& focus, const glm::vec3& sun) {
  // Snapped to whole shadow texels so the shadows do not crawl as the camera moves.
  constexpr float kHalf = 30.0f;
  const float texel = kHalf * 2.0f / WorldRenderer::kShadowSize;
  const glm::vec3 at(std::floor(focus.x / texel) * texel, 0.0f,
                     std::floor(focus.z / texel) * texel);
  // The light looks from 60 units along the sun's direction at a point on height 0. The box
  // reaches 30 units to each side of that line and from depth 1 to 130; past its sides or its far
  // end the shader's sunlit() returns 1, so surfaces there get full sun.
  const glm::mat4 view = glm::lookAt(at + sun * 60.0f, at, glm::vec3(0, 1, 0));
  return glm::ortho(-kHalf, kHalf, -kHalf, kHalf, 1.0f, 130.0f) * view;
}

// Points from the ground toward the sun. Both the shadow matrix and the shading use it, so that
// shadows fall away from the side that is lit.
const glm::vec3 kSun = glm::normalize(glm::vec3(0.45f, 1.0f, -0.35f));

}  // namespace

// ---- programs and meshes ----

// Where a lit program keeps its uniforms, looked up once.
struct LitUniforms {
  explicit LitUniforms(const GlProgram& program)
      : viewProjection(program.uniform("uViewProjection")),
        lightViewProjection(program.uniform("uLightViewProjection")),
        sunDirection(program.uniform("uSunDirection")),
        sunColor(program.uniform("uSunColor")),
        ambient(program.uniform("uAmbient")),
        eye(program.uniform("uEye")),
        fogColor(program.uniform("uFogColor")),
        fog(program.uniform("uFog")),
        shadowOn(program.uniform("uShadowOn")),
        pointPlace(program.uniform("uPointPlace")),
        pointColor(program.uniform("uPointColor")) {}
  GLint viewProjection;
  GLint lightViewProjection;
  GLint sunDirection;
  GLint sunColor;
  GLint ambient;
  GLint eye;
  GLint fogColor;
  GLint fog;
  GLint shadowOn;
  GLint pointPlace;
  GLint pointColor;
};

struct WorldRenderer::Programs {
  // The parentheses make a std::string out of the inner pair first, since two string literals held
  // as pointers cannot be added. The head must stay in front: GLSL ES requires the #version line
  // at the very start.
  GlProgram level{
      "level", kLitVertexHead + (kLevelVertexInputs + Varyings("out")) + kLevelVertexMain,
      kFragmentHead + Varyings("in") + kLevelFragmentUniforms + kLighting + kLevelFragmentMain};
  GlProgram mesh{"mesh", kLitVertexHead + (kMeshVertexInputs + Varyings("out")) + kMeshVertexMain,
                 kFragmentHead + Varyings("in") + kLighting + kMeshFragmentMain};
  GlProgram levelDepth{"level depth", kLevelDepthVertex, kDepthFragment};
  GlProgram meshDepth{"mesh depth", kMeshDepthVertex, kDepthFragment};
  GlProgram particles{"particles", kParticleVertex, kParticleFragment};
  GlProgram tracers{"tracers", kTracerVertex, kTracerFragment};
  // Members are initialised in declaration order, so the programs must stay declared above the
  // uniform locations that are looked up from them.
  LitUniforms levelLit{level};
  LitUniforms meshLit{mesh};
  GLint levelDepthViewProjection = levelDepth.uniform("uViewProjection");
  GLint meshDepthViewProjection = meshDepth.uniform("uViewProjection");
  GLint particlesViewProjection = particles.uniform("uViewProjection");
  GLint particlesPointScale = particles.uniform("uPointScale");
  GLint tracersViewProjection = tracers.uniform("uViewProjection");
};

struct WorldRenderer::MeshBuffers {
  explicit MeshBuffers(const std::vector<float>& vertices)
      : count(static_cast<GLsizei>(vertices.size() / kMeshFloats)) {
    shape.upload(vertices.data(), vertices.size() * sizeof(float), GL_STATIC_DRAW);
    constexpr GLsizei stride = kMeshFloats * sizeof(float);
    array.attribute(shape, kPosition, 3, stride, 0);
    array.attribute(shape, kNormal, 3, stride, 3 * sizeof(float));
    // Starts empty and is refilled by each draw(). The vertex array remembers which buffer an
    // attribute reads, so the layout is set up just this once.
    instances.upload(nullptr, 0);
    constexpr GLsizei step = sizeof(Instance);
    // A mat4 attribute takes four locations of four floats, here at byte offsets 0, 16, 32 and 48.
    // The matrix therefore has to be the first member of Instance.
    for (GLuint column = 0; column < 4; ++column) {
      array.attribute(instances, kModel + column, 4, step, column * 4 * sizeof(float), 1);
    }
    array.attribute(instances, kInstanceColor, 4, step, offsetof(Instance, color), 1);
    array.attribute(instances, kInstanceGlow, 4, step, offsetof(Instance, glow), 1);
    glBindVertexArray(0);
  }
  GLsizei count;
  GlBuffer shape;
  GlBuffer instances;
  GlVertexArray array;
};

// Clearing the vectors keeps their capacity for the next frame. The light entries are left as they
// are, because drawOpaque() reads only the first lightCount of them; the particle pointer is
// merely borrowed and is dropped.
void WorldRenderer::Frame::clear() {
  for (std::vector<Instance>& list : instances) list.clear();
  tracers.clear();
  lightCount = 0;
  particles = nullptr;
}

WorldRenderer::WorldRenderer()
    : programs_(std::make_unique<Programs>()),
      groundTexture_(GlTexture::Rgba(128, 128, GroundPicture(128))),
      shadowMap_(GlTexture::ShadowDepth(kShadowSize)),
      shadowTarget_(shadowMap_) {
  meshes_[static_cast<std::size_t>(Mesh::Cube)] = std::make_unique<MeshBuffers>(CubeMesh());
  meshes_[static_cast<std::size_t>(Mesh::Gem)] = std::make_unique<MeshBuffers>(GemMesh());

  levelBuffer_.upload(nullptr, 0);
  constexpr GLsizei level = kLevelFloats * sizeof(float);
  levelArray_.attribute(levelBuffer_, kPosition, 3, level, 0);
  levelArray_.attribute(levelBuffer_, kNormal, 3, level, 3 * sizeof(float));
  levelArray_.attribute(levelBuffer_, kLevelColor, 4, level, 6 * sizeof(float));
  levelArray_.attribute(levelBuffer_, kLevelEdge, 4, level, 10 * sizeof(float));

  particleBuffer_.upload(nullptr, 0);
  constexpr GLsizei particle = kParticleFloats * sizeof(float);
  particleArray_.attribute(particleBuffer_, kPosition, 3, particle, 0);
  particleArray_.attribute(particleBuffer_, 1, 4, particle, 3 * sizeof(float));
  particleArray_.attribute(particleBuffer_, 2, 1, particle, 7 * sizeof(float));

  tracerBuffer_.upload(nullptr, 0);
  constexpr GLsizei tracer = kTracerFloats * sizeof(float);
  tracerArray_.attribute(tracerBuffer_, kPosition, 3, tracer, 0);
  tracerArray_.attribute(tracerBuffer_, 1, 4, tracer, 3 * sizeof(float));
  // Unbinds the last array so that attribute calls made elsewhere cannot change it.
  glBindVertexArray(0);

  // A sampler's unit is stored in its program, so setting it once is enough. Units 1 and 0 must
  // match the bind() calls in drawOpaque().
  for (const GlProgram* program : {&programs_->level, &programs_->mesh}) {
    program->use();
    glUniform1i(program->uniform("uShadowMap"), 1);
  }
  programs_->level.use();
  glUniform1i(programs_->level.uniform("uGround"), 0);
  glUseProgram(0);
}

// Defined here because the unique_ptr members need the complete Programs and MeshBuffers types to
// delete them, and those are complete only in this file.
WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::setLevel(const glm::vec3& groundCentre, glm::vec2 groundSize,
                             std::span<const Wall> walls) {
  std::vector<float> out;
  // Six vertices for the ground and 36 per wall: two walls make 78 vertices, or 1092 floats.
  out.reserve((6 + walls.size() * 36) * kLevelFloats);
  const auto vertex = [&](const glm::vec3& at, const glm::vec3& normal, const glm::vec4& color,
                          const glm::vec4& edge) {
    out.insert(out.end(), {at.x, at.y, at.z, normal.x, normal.y, normal.z, color.r, color.g,
                           color.b, color.a, edge.x, edge.y, edge.z, edge.w});
  };
  // The ground: one quad, textured (colour alpha 1).
  const glm::vec3 half(groundSize.x * 0.5f, 0.0f, groundSize.y * 0.5f);
  const glm::vec3 up(0, 1, 0);
  const glm::vec4 white(1.0f);
  const glm::vec3 a = groundCentre + glm::vec3(-half.x, 0, -half.z);
  const glm::vec3 b = groundCentre + glm::vec3(half.x, 0, -half.z);
  const glm::vec3 c = groundCentre + glm::vec3(half.x, 0, half.z);
  const glm::vec3 d = groundCentre + glm::vec3(-half.x, 0, half.z);
  for (const glm::vec3& at : {a, b, c, a, c, d}) vertex(at, up, white, glm::vec4(0.0f));
  // The ground has to come first in the buffer: the shadow pass skips it by starting at this
  // index, while the lit pass draws from 0.
  groundVertices_ = 6;

  // The walls: every face carries where on it a point lies and its size,
  // for the bevel.
  const glm::vec4 stone(0.7f, 0.65f, 0.57f, 0.0f);
  for (const Wall& wall : walls) {
    // The wall's own x and z axes in the world. With yaw 0 they are (1, 0, 0) and (0, 0, 1); with
    // π/2 they become (0, 0, −1) and (1, 0, 0), so the wall's length runs along world x.
    const glm::vec3 right(std::cos(wall.yaw), 0.0f, -std::sin(wall.yaw));
    const glm::vec3 ahead(std::sin(wall.yaw), 0.0f, std::cos(wall.yaw));
    const glm::vec3 centre = wall.base + glm::vec3(0.0f, wall.size.y * 0.5f, 0.0f);
    const auto local = [&](const glm::vec3& v) { return right * v.x + up * v.y + ahead * v.z; };
    for (const Face& face : kFaces) {
      const glm::vec3 extent = wall.size * 0.5f;
      // The absolute edge vector picks one component of the size, whichever way the edge points.
      // For a wall of size (4, 3, 0.5), the +x face has u along z and v along y, giving du = 0.5
      // and dv = 3.
      const float du = glm::dot(glm::abs(face.u), wall.size);
      const float dv = glm::dot(glm::abs(face.v), wall.size);
      const glm::vec3 normal = local(face.normal);
      const glm::vec3 c0 = centre + local(face.normal * extent);
      const glm::vec3 u = local(face.u * extent);
      const glm::vec3 v = local(face.v * extent);
      for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1),
                                     glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        // Maps a corner from −1 … 1 to 0 … du and 0 … dv. Interpolated over the face, this tells
        // the fragment shader how far, in world units, each pixel is from the edges.
        const glm::vec4 edge((corner.x + 1.0f) * 0.5f * du, (corner.y + 1.0f) * 0.5f * dv, du, dv);
        vertex(c0 + u * corner.x + v * corner.y, normal, stone, edge);
      }
    }
  }
  wallVertices_ = static_cast<int>(out.size() / kLevelFloats) - groundVertices_;
  levelBuffer_.upload(out.data(), out.size() * sizeof(float), GL_STATIC_DRAW);
}

void WorldRenderer::draw(const Frame& frame, glm::ivec2 pixels) {
  drawCalls_ = 0;
  GLint target = 0;
  // The shadow pass binds its own framebuffer, so the caller's is remembered here and bound again
  // before the colour pass.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // glClear obeys the scissor box and the depth mask, so both are put right before either pass
  // clears; otherwise part of a buffer, or all of its depth, could keep old values.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);

  // The instances go up once and serve both passes.
  for (std::size_t kind = 0; kind < kMeshKinds; ++kind) {
    const std::vector<Instance>& list = frame.instances[kind];
    meshes_[kind]->instances.upload(list.data(), list.size() * sizeof(Instance));
  }

  const glm::mat4 light = LightViewProjection(frame.focus, kSun);
  if (shadows_) {
    shadowTarget_.bind();
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep faces, so that a lit surface
    // does not shadow itself. The shader adds its own small shifts along the normal and in depth
    // for the same reason.
    glPolygonOffset(2.0f, 4.0f);
    drawShadows(frame, light);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }

  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawOpaque(frame, light);
  // Has to follow the solid geometry: tracers and particles are tested against its depth, so a
  // wall in front hides them, but they write none themselves.
  drawGlow(frame, pixels);

  // Left as the 2D canvas expects to find it.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
}

// Sets neither program nor matrices: the caller must have done so, which lets the shadow and the
// lit pass share it. Each mesh kind in use costs one draw call, however many instances it has.
void WorldRenderer::drawInstances(const Frame& frame) {
  for (std::size_t kind = 0; kind < kMeshKinds; ++kind) {
    const std::size_t count = frame.instances[kind].size();
    if (count == 0) continue;
    meshes_[kind]->array.bind();
    glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[kind]->count, static_cast<GLsizei>(count));
    ++drawCalls_;
  }
}

void WorldRenderer::drawShadows(const Frame& frame, const glm::mat4& lightViewProjection) {
  // The ground casts nothing: only the walls go in from the level.
  if (wallVertices_ > 0) {
    programs_->levelDepth.use();
    glUniformMatrix4fv(programs_->levelDepthViewProjection, 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    levelArray_.bind();
    glDrawArrays(GL_TRIANGLES, groundVertices_, wallVertices_);
    ++drawCalls_;
  }
  programs_->meshDepth.use();
  glUniformMatrix4fv(programs_->meshDepthViewProjection, 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  drawInstances(frame);
}

void WorldRenderer::drawOpaque(const Frame& frame, const glm::mat4& lightViewProjection) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  // Lights beyond the frame's count stay black, with a reach of one unit.
  std::array<glm::vec4, kMostLights> places{};
  std::array<glm::vec3, kMostLights> colors{};
  // lit() divides by the fourth component, so even a black light needs a reach other than zero.
  // The shader declares both light arrays with four elements, and kMostLights must agree with
  // that.
  places.fill(glm::vec4(0.0f, -100.0f, 0.0f, 1.0f));
  for (int i = 0; i < frame.lightCount; ++i) {
    // The radius travels in w and sets the falloff: with radius 4, a point 2 units away gets (1 −
    // 2/4)² = 0.25 of the colour, scaled further by how far the surface faces the light. The loop
    // writes into fixed arrays, so lightCount must not exceed kMostLights.
    places[i] = glm::vec4(frame.lights[i].position, frame.lights[i].radius);
    colors[i] = frame.lights[i].color;
  }
  groundTexture_.bind(0);
  shadowMap_.bind(1);
  // Uniform values belong to a program, so the camera, sun, fog and lights are set again for each
  // of the two.
  for (const bool level : {true, false}) {
    const GlProgram& program = level ? programs_->level : programs_->mesh;
    const LitUniforms& at = level ? programs_->levelLit : programs_->meshLit;
    program.use();
    glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(at.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(at.sunDirection, 1, glm::value_ptr(kSun));
    glUniform3f(at.sunColor, 0.85f, 0.8f, 0.7f);
    glUniform3f(at.ambient, 0.55f, 0.58f, 0.66f);
    glUniform3fv(at.eye, 1, glm::value_ptr(frame.eye));
    // The fog ends in the colour that draw() clears to, so distant geometry merges into the
    // background.
    glUniform3fv(at.fogColor, 1, glm::value_ptr(kSky));
    glUniform2fv(at.fog, 1, glm::value_ptr(fog_));
    glUniform1f(at.shadowOn, shadows_ ? 1.0f : 0.0f);
    glUniform4fv(at.pointPlace, kMostLights, glm::value_ptr(places[0]));
    glUniform3fv(at.pointColor, kMostLights, glm::value_ptr(colors[0]));
    if (level) {
      levelArray_.bind();
      glDrawArrays(GL_TRIANGLES, 0, groundVertices_ + wallVertices_);
      ++drawCalls_;
    } else {
      drawInstances(frame);
    }
  }
}

void WorldRenderer::drawGlow(const Frame& frame, glm::ivec2 pixels) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  glEnable(GL_BLEND);
  // Additive blending: each fragment adds its colour times its alpha to what is there. Sums do not
  // depend on order, so nothing needs sorting by depth.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthMask(GL_FALSE);

  if (!frame.tracers.empty()) {
    scratch_.clear();
    for (const Tracer& t : frame.tracers) {
      const glm::vec3 along = t.head - t.tail;
      // Perpendicular to both the tracer and the line to the eye, so the flat ribbon turns its
      // broad side to the camera.
      glm::vec3 side = glm::cross(along, frame.eye - (t.head + t.tail) * 0.5f);
      const float length = glm::length(side);
      // A tracer without length, or one pointing straight at the eye, has no usable side
      // direction; skipping it avoids dividing by almost zero.
      if (length < 1e-6f) continue;
      // Scales the vector to half the width: for a width of 0.1 it becomes 0.05 long, and the
      // edges lie that far to each side.
      side *= t.width * 0.5f / length;
      // With alpha 0 the tail adds no light, so the streak brightens evenly from tail to head.
      const glm::vec4 faint(t.color.r, t.color.g, t.color.b, 0.0f);
      const auto put = [&](const glm::vec3& at, const glm::vec4& color) {
        scratch_.insert(scratch_.end(), {at.x, at.y, at.z, color.r, color.g, color.b, color.a});
      };
      put(t.tail - side, faint);
      put(t.tail + side, faint);
      put(t.head + side, t.color);
      put(t.tail - side, faint);
      put(t.head + side, t.color);
      put(t.head - side, t.color);
    }
    tracerBuffer_.upload(scratch_.data(), scratch_.size() * sizeof(float));
    programs_->tracers.use();
    glUniformMatrix4fv(programs_->tracersViewProjection, 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    tracerArray_.bind();
    // Counted from the list and not from the frame's tracers, since some may have been skipped
    // above.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / kTracerFloats));
    ++drawCalls_;
  }

  if (frame.particles && !frame.particles->living().empty()) {
    scratch_.clear();
    for (const ParticlePool::Particle& p : frame.particles->living()) {
      // Dims the particle by the ratio of life to lifetime: 0.5 out of 2 leaves a quarter of its
      // alpha.
      const float fade = std::clamp(p.life / p.lifetime, 0.0f, 1.0f);
      scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.color.r,
                                       p.color.g, p.color.b, p.color.a * fade, p.size});
    }
    particleBuffer_.upload(scratch_.data(), scratch_.size() * sizeof(float));
    programs_->particles.use();
    glUniformMatrix4fv(programs_->particlesViewProjection, 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    // Pixels per world unit at a distance of one unit.
    glUniform1f(programs_->particlesPointScale,
                static_cast<float>(pixels.y) * 0.5f * frame.projection[1][1]);
    particleArray_.bind();
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(frame.particles->living().size()));
    ++drawCalls_;
  }
  glDepthMask(GL_TRUE);
}

}  // namespace client
