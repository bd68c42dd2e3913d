// The 2D canvas on OpenGL ES (the offscreen driver) against the one on SDL's
// software renderer: the same shapes, images, text and clips give the same
// picture; consecutive shapes with the same image and clip are one draw
// call; a world layer's leftover GL state does not leak into the canvas; and
// images live exactly as long as their owner keeps them.
#include "client/GlCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "client/GlContext.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"

namespace client {
namespace {

using client_test::Describe;
using client_test::Near;
using client_test::SoftwareCanvas;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr SDL_Color kBackground{20, 30, 40, 255};
constexpr SDL_Color kRed{220, 40, 30, 255};
// Alpha 128 is about half: over kRed it gives about 220 * 127 / 255 = 110 for red, 20 for green
// and 30 * 127 / 255 + 128 = 143 for blue, the colour expected where the two overlap.
constexpr SDL_Color kHalfBlue{0, 0, 255, 128};
constexpr SDL_Color kGreen{40, 200, 60, 255};
constexpr SDL_Color kYellow{250, 220, 20, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

// A 2 x 2 picture: red, green / blue, white.
SDL_Surface* Checker() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  // The pitch is in bytes and may include padding, so the second row starts at pitch / 4 of the
  // 4-byte pixels, which need not be 2.
  const int row = surface->pitch / 4;
  pixels[0] = 0xffff0000u;
  pixels[1] = 0xff00ff00u;
  pixels[row] = 0xff0000ffu;
  pixels[row + 1] = 0xffffffffu;
  return surface;
}

// One picture with a bit of everything the views draw.
void DrawScene(Canvas2D& canvas, SpritePainter& painter, TextCache& text) {
  canvas.clear(kBackground);
  painter.fillRect({10, 10, 60, 40}, kRed);
  painter.fillRect({40, 20, 60, 40}, kHalfBlue);  // half over the red
  const std::array<glm::vec2, 3> triangle = {glm::vec2(110, 10), glm::vec2(150, 10),
                                             glm::vec2(130, 50)};
  painter.polygon(triangle, kGreen);
  painter.fillCircle({30, 90}, 16, kYellow);
  // A hairline between two rows of pixels, as the ground's grid is drawn.
  painter.fillRect({100, 2.6f, 50, 0.4f}, kRed);
  SDL_Surface* checker = Checker();
  const Canvas2D::ImageId image = canvas.makeImage(checker);
  SDL_FreeSurface(checker);
  canvas.drawImage(image, {60, 70, 40, 40});
  text.draw("Stage", 24, kWhite, {100, 56, 60, 26}, engine::Text::Alignment::Center);
  // Only the clip's part of a large rectangle shows.
  canvas.setClip({110, 95, 30, 20});
  // The rectangle covers the whole canvas, so if the clip were ignored it would paint over
  // everything drawn before.
  painter.fillRect({0, 0, kWidth, kHeight}, kGreen);
  canvas.clearClip();
  canvas.flush();
  canvas.releaseImage(image);
  text.endFrame();
}

struct Probe {
  const char* what;
  int x;
  int y;
  SDL_Color color;
};

// The hairline spans 2.6 to 3.0 and holds no pixel centre (those lie at 2.5 and 3.5), so it shows
// in row 3 only if it is moved or widened to whole pixels. The image probes sit 8 and 32 pixels
// into the 40-pixel square, outside the stretched pixels' centres at 10 and 30, so even smoothing
// would leave their colours pure. The circle ends at y = 90 + 16 = 106, short of the probe at 112.
constexpr Probe kProbes[] = {
    {"the red rectangle", 20, 15, kRed},
    {"the blue over the red, blended by its alpha", 55, 35, {110, 20, 143, 255}},
    {"the blue over the background", 90, 50, {10, 15, 148, 255}},
    {"the hairline", 120, 3, kRed},
    {"under the hairline", 120, 5, kBackground},
    {"the triangle's middle", 130, 25, kGreen},
    {"beside the triangle's tip", 112, 45, kBackground},
    {"the circle's centre", 30, 90, kYellow},
    {"outside the circle", 30, 112, kBackground},
    {"the image's top left pixel", 68, 78, {255, 0, 0, 255}},
    {"the image's top right pixel", 92, 78, {0, 255, 0, 255}},
    {"the image's bottom left pixel", 68, 102, {0, 0, 255, 255}},
    {"the image's bottom right pixel", 92, 102, kWhite},
    {"inside the clip", 125, 105, kGreen},
    {"left of the clip", 105, 105, kBackground},
    {"above the clip", 125, 92, kBackground},
    {"a corner no shape covers", 155, 115, kBackground},
};

class GlCanvasTest : public ::testing::Test {
 protected:
  GlCanvasTest() : gl(GlContext::Mode::Offscreen, kWidth, kHeight), canvas(gl) {}

  // The GL picture read back; freed with the fixture.
  SDL_Surface* readBack() {
    pictures.emplace_back(gl.readPixels(), SDL_FreeSurface);
    return pictures.back().get();
  }

  GlContext gl;
  GlCanvas canvas;
  std::vector<std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>> pictures;
};

TEST_F(GlCanvasTest, DrawsWhatTheSoftwareCanvasDraws) {
  SoftwareCanvas software(kWidth, kHeight);
  {
    SpritePainter painter(software.canvas2d());
    TextCache text(software.canvas2d(), TextCache::findFont());
    DrawScene(software.canvas2d(), painter, text);
  }
  SpritePainter painter(canvas);
  TextCache text(canvas, TextCache::findFont());
  DrawScene(canvas, painter, text);
  SDL_Surface* drawn = readBack();
  ASSERT_NE(drawn, nullptr) << SDL_GetError();
  ASSERT_EQ(drawn->w, kWidth);

  for (const Probe& probe : kProbes) {
    const SDL_Color gl = SoftwareCanvas::PixelOf(drawn, probe.x, probe.y);
    const SDL_Color sdl = software.at(probe.x, probe.y);
    EXPECT_TRUE(Near(gl, probe.color, 3)) << probe.what << ": GL " << Describe(gl);
    EXPECT_TRUE(Near(sdl, probe.color, 3)) << probe.what << ": SDL " << Describe(sdl);
  }

  // Everywhere else too, but for edges (each rasteriser has its own rule for
  // a pixel a border cuts) and the text's smoothing.
  int differing = 0;
  // Counts of bright pixels in the text, GL at index 0 and SDL at 1.
  int litText[2] = {0, 0};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const SDL_Color gl = SoftwareCanvas::PixelOf(drawn, x, y);
      const SDL_Color sdl = software.at(x, y);
      if (!Near(gl, sdl, 24)) ++differing;
      // This area holds the text box (100, 56, 60, 26) and no other white: the image's white
      // quarter ends at x = 100, and the tip of the green triangle is too low in red and blue to
      // count.
      if (x >= 100 && y >= 50 && y < 90) {
        litText[0] += gl.r > 200 && gl.g > 200 && gl.b > 200;
        litText[1] += sdl.r > 200 && sdl.g > 200 && sdl.b > 200;
      }
    }
  }
  EXPECT_LT(differing, kWidth * kHeight / 100) << "pixels that differ";
  EXPECT_GT(litText[0], 60) << "the text is written";
  // The allowance grows with the text: with 80 lit pixels on SDL it is 80 / 8 + 2 = 12.
  EXPECT_NEAR(litText[0], litText[1], litText[1] / 8 + 2) << "and as much of it";
}

struct BatchCase {
  const char* what;
  std::function<void(Canvas2D&, SpritePainter&, Canvas2D::ImageId)> draw;
  int drawCalls;
};

// A draw call ends where the image or the clip changes. Shapes, two draws of one image, and shapes
// again make 3. In the clip case the runs are no clip, the first clip, the second clip and no
// clip, so 4, because setting the same clip again breaks nothing. An unknown image must not split
// the run around it, which leaves 1.
TEST_F(GlCanvasTest, ConsecutiveShapesWithTheSameImageAndClipAreOneDrawCall) {
  SDL_Surface* checker = Checker();
  const Canvas2D::ImageId image = canvas.makeImage(checker);
  SDL_FreeSurface(checker);
  ASSERT_NE(image, 0u);
  // Each step adds a rectangle and a circle, so a count of 500 makes 1000 shapes. The colours vary
  // so that a batch split by colour would show in the count.
  const auto many = [](SpritePainter& painter, int count) {
    for (int i = 0; i < count; ++i) {
      const auto c = static_cast<Uint8>(i * 7);
      painter.fillRect({static_cast<float>(i % 150), static_cast<float>(i % 110), 8, 8},
                       {c, 255, c, 255});
      painter.fillCircle({static_cast<float>(i % 140), 60}, 5, {255, c, 0, 200});
    }
  };
  const BatchCase cases[] = {
      {"nothing", [](Canvas2D&, SpritePainter&, Canvas2D::ImageId) {}, 0},
      {"a thousand shapes of many colours",
       [&](Canvas2D&, SpritePainter& painter, Canvas2D::ImageId) { many(painter, 500); }, 1},
      {"shapes, an image, shapes",
       [&](Canvas2D& c, SpritePainter& painter, Canvas2D::ImageId id) {
         many(painter, 50);
         c.drawImage(id, {0, 0, 20, 20});
         c.drawImage(id, {30, 0, 20, 20});
         many(painter, 50);
       },
       3},
      {"a clip in the middle, set twice the same",
       [&](Canvas2D& c, SpritePainter& painter, Canvas2D::ImageId) {
         many(painter, 20);
         c.setClip({10, 10, 50, 50});
         many(painter, 20);
         c.setClip({10, 10, 50, 50});
         many(painter, 20);
         c.setClip({20, 10, 50, 50});
         many(painter, 20);
         c.clearClip();
         many(painter, 20);
       },
       4},
      {"an image no longer there draws nothing",
       [&](Canvas2D& c, SpritePainter& painter, Canvas2D::ImageId) {
         many(painter, 20);
         c.drawImage(9999, {0, 0, 20, 20});
         many(painter, 20);
       },
       1},
  };
  SpritePainter painter(canvas);
  for (const BatchCase& c : cases) {
    // Starts a new frame for each case: the expected counts are per case, so the counter must not
    // run on from the one before.
    canvas.clear(kBackground);
    c.draw(canvas, painter, image);
    canvas.flush();
    EXPECT_EQ(canvas.drawCalls(), c.drawCalls) << c.what;
  }
}

TEST_F(GlCanvasTest, AWorldLayersLeftoverStateDoesNotReachTheCanvas) {
  SpritePainter painter(canvas);
  canvas.clear(kBackground);
  // What a 3D view might leave behind after its own drawing.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_NEVER);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glViewport(0, 0, 10, 10);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_BLEND);
  // The shapes are added after the leftovers are set, so the canvas has to put its own state in
  // place when it draws. Otherwise culling would drop front and back faces alike, the scissor
  // would leave one pixel, and without blending the overlap would be plain blue.
  painter.fillRect({20, 20, 40, 40}, kRed);
  painter.fillRect({40, 40, 40, 40}, kHalfBlue);
  canvas.flush();
  SDL_Surface* drawn = readBack();
  ASSERT_NE(drawn, nullptr) << SDL_GetError();
  EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(drawn, 30, 30), kRed, 3))
      << Describe(SoftwareCanvas::PixelOf(drawn, 30, 30));
  EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(drawn, 50, 50), {110, 20, 143, 255}, 3))
      << "blended: " << Describe(SoftwareCanvas::PixelOf(drawn, 50, 50));
  EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(drawn, 100, 100), kBackground, 3));
}

// Releasing takes the image off the count at once, yet the draw already queued must still find its
// pixels at the flush. A draw after the release uses a dead id and must show nothing, which the
// pixel at (85, 5) tells.
TEST_F(GlCanvasTest, AnImageReleasedBeforeTheFlushStillShowsWhereItWasDrawn) {
  SDL_Surface* checker = Checker();
  const Canvas2D::ImageId image = canvas.makeImage(checker);
  SDL_FreeSurface(checker);
  canvas.clear(kBackground);
  canvas.drawImage(image, {0, 0, 40, 40});
  canvas.releaseImage(image);
  EXPECT_EQ(canvas.imageCount(), 0u);
  canvas.drawImage(image, {80, 0, 40, 40});  // gone: nothing
  canvas.flush();
  SDL_Surface* drawn = readBack();
  ASSERT_NE(drawn, nullptr) << SDL_GetError();
  // The 2 x 2 picture is stretched to 40 x 40, so (5, 5) lies in the red quarter and (35, 35) in
  // the white one. Opaque pixels must come through exactly, so the tolerance is 0.
  EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(drawn, 5, 5), {255, 0, 0, 255}, 0));
  EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(drawn, 35, 35), kWhite, 0));
  EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(drawn, 85, 5), kBackground, 0));
}

TEST_F(GlCanvasTest, TheTextCacheGivesBackTheImagesOfLinesNoLongerDrawn) {
  TextCache text(canvas, TextCache::findFont());
  const auto frame = [&](std::initializer_list<const char*> lines) {
    canvas.clear(kBackground);
    float y = 0;
    for (const char* line : lines) {
      text.draw(line, 16, kWhite, {0, y, 160, 20}, engine::Text::Alignment::Left);
      y += 20;
    }
    canvas.flush();
    text.endFrame();
  };
  // Three lines but two different ones: the repeated line shares its image. Images drawn in a
  // frame outlast its endFrame, and go at the endFrame of the first frame that does not draw them.
  frame({"Stage 1", "0:02", "Stage 1"});
  EXPECT_EQ(text.cachedCount(), 2u);
  EXPECT_EQ(canvas.imageCount(), 2u);
  frame({"0:03"});
  EXPECT_EQ(canvas.imageCount(), 1u) << "the lines of the frame before are gone";
  frame({});
  EXPECT_EQ(canvas.imageCount(), 0u);
}

TEST_F(GlCanvasTest, ALineBetweenPixelsShowsEveryPixelOfItsPicture) {
  TextCache text(canvas, TextCache::findFont());
  // The same line at whole and at part pixels: its pictures are the same,
  // no column or row lost to a picture pixel falling between two.
  const auto lit = [&](glm::vec2 at) {
    canvas.clear(kBackground);
    text.draw("Stage 5", 24, kWhite, {at.x, at.y, 150, 40}, engine::Text::Alignment::Left);
    canvas.flush();
    text.endFrame();
    SDL_Surface* drawn = readBack();
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      // The background's red is 20 and the text's 255, so 128 tells written pixels from bare ones.
      for (int x = 0; x < kWidth; ++x) count += SoftwareCanvas::PixelOf(drawn, x, y).r > 128;
    }
    return count;
  };
  const int whole = lit({5.0f, 20.0f});
  // Guards the comparison below: with no text at all the counts would be 0 and still equal.
  EXPECT_GT(whole, 100);
  for (const glm::vec2 at :
       {glm::vec2(5.5f, 20.0f), glm::vec2(5.0f, 20.5f), glm::vec2(5.3f, 19.7f)}) {
    EXPECT_EQ(lit(at), whole) << at.x << ", " << at.y;
  }
}

}  // namespace
}  // namespace client
