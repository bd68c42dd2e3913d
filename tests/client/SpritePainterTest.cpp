/*
 * Paints into small software-rendered pictures and reads pixels back to check shape, colour,
 * aspect and blending. A drawing test makes a canvas, puts a painter on it, paints, then samples
 * places the picture should cover or leave black. Expected star and blip colours come from the
 * painter's own baseColorOf and tinted, so those tests follow its palette, while the last test
 * holds shade and tinted to fixed numbers.
 */
#include "client/SpritePainter.h"

#include <gtest/gtest.h>

#include "SoftwareCanvas.h"

namespace client {
namespace {

using client_test::Describe;
using client_test::Near;
using client_test::SoftwareCanvas;

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

TEST(SpritePainterTest, AStarIsDrawnInItsOwnColourWithItsCornersLeftEmpty) {
  SoftwareCanvas canvas(200, 200);
  SpritePainter painter(canvas.canvas2d());
  painter.paint("Star", {0, 0, 200, 200}, kWhite);
  const SDL_Color gold = SpritePainter::baseColorOf("Star");
  EXPECT_TRUE(Near(canvas.at(100, 100), gold, 2)) << Describe(canvas.at(100, 100));
  EXPECT_TRUE(Near(canvas.at(100, 8), gold, 2)) << "the top point";
  // Between two points, and the corners, stay background.
  EXPECT_TRUE(Near(canvas.at(40, 40), kBlack, 2)) << Describe(canvas.at(40, 40));
  EXPECT_TRUE(Near(canvas.at(2, 198), kBlack, 2));
  EXPECT_TRUE(Near(canvas.at(100, 185), kBlack, 2)) << "the notch under the star";
}

TEST(SpritePainterTest, TheImageColourTintsThePicture) {
  SoftwareCanvas canvas(100, 100);
  SpritePainter painter(canvas.canvas2d());
  const SDL_Color unearned = SpritePainter::toColor({0.25f, 0.25f, 0.3f, 1.0f});
  painter.paint("Star", {0, 0, 100, 100}, unearned);
  const SDL_Color expected = SpritePainter::tinted(SpritePainter::baseColorOf("Star"), unearned);
  EXPECT_TRUE(Near(canvas.at(50, 50), expected, 2)) << Describe(canvas.at(50, 50));
  // A red of 0.25 is about 64 of 255, which caps the tinted red whatever the star's own, and this
  // bound holds without relying on tinted().
  EXPECT_LT(canvas.at(50, 50).r, 80);
}

TEST(SpritePainterTest, APictureKeepsItsAspectInsideAWideArea) {
  SoftwareCanvas canvas(300, 100);
  SpritePainter painter(canvas.canvas2d());
  painter.paint("RadarBlip", {0, 0, 300, 100}, kWhite);
  const SDL_Color red = SpritePainter::baseColorOf("RadarBlip");
  EXPECT_TRUE(Near(canvas.at(150, 50), red, 2));
  // A round picture fitted to the height spans x 100 to 200 at most, so x 20 is outside it; an
  // ellipse stretched over all 300 would cover that pixel.
  EXPECT_TRUE(Near(canvas.at(20, 50), kBlack, 2)) << "a circle, not a stretched ellipse";
}

// Each name has a shape of its own: pictures of different names differ
// somewhere, and an unknown name still shows as a tile.
TEST(SpritePainterTest, EveryNamedPictureHasItsOwnShape) {
  const char* names[] = {"Star",          "Lock",         "Heart",   "Grenade",
                         "Gear",          "RadarArrow",   "AmmoBox", "AdIcon",
                         "PistolDefault", "RifleDefault", "Unheard"};
  std::vector<std::vector<Uint32>> pictures;
  for (const char* name : names) {
    SoftwareCanvas canvas(48, 48);
    SpritePainter painter(canvas.canvas2d());
    painter.paint(name, {0, 0, 48, 48}, kWhite);
    std::vector<Uint32> pixels;
    int lit = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        const SDL_Color c = canvas.at(x, y);
        pixels.push_back((Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
        if (!Near(c, kBlack, 4)) ++lit;
      }
    }
    EXPECT_GT(lit, 48 * 48 / 20) << name << " draws next to nothing";
    // Pictures are stored in the order of names, so index i also names the earlier one, and each
    // pair is compared once.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_NE(pictures[i], pixels) << name << " looks like " << names[i];
    }
    pictures.push_back(std::move(pixels));
  }
}

TEST(SpritePainterTest, AFilledRectangleBlendsByItsAlpha) {
  SoftwareCanvas canvas(10, 10);
  SpritePainter painter(canvas.canvas2d());
  painter.fillRect({0, 0, 10, 10}, {200, 100, 0, 255});
  painter.fillRect({0, 0, 5, 10}, {0, 0, 200, 128});
  EXPECT_TRUE(Near(canvas.at(7, 5), {200, 100, 0, 255}, 1));
  // Alpha 128 is about half: red falls from 200 to about 100, green from 100 to 50, and blue rises
  // from 0 to 100.
  EXPECT_TRUE(Near(canvas.at(2, 5), {100, 50, 100, 255}, 3)) << Describe(canvas.at(2, 5));
}

TEST(SpritePainterTest, ShadeAndTintWorkChannelByChannel) {
  EXPECT_TRUE(Near(SpritePainter::shade({200, 100, 40, 255}, 0.5f), {100, 50, 20, 255}, 1));
  // 200 doubled is 400, which must stop at 255 and not wrap round to 144.
  EXPECT_EQ(SpritePainter::shade({200, 200, 200, 77}, 2.0f).r, 255);
  EXPECT_EQ(SpritePainter::shade({200, 200, 200, 77}, 2.0f).a, 77);
  const SDL_Color t = SpritePainter::tinted({255, 128, 0, 255}, {128, 255, 255, 128});
  EXPECT_TRUE(Near(t, {128, 128, 0, 255}, 1));
  // Near ignores alpha, so it needs its own check: 255 times 128 over 255 is 128.
  EXPECT_EQ(t.a, 128);
}

}  // namespace
}  // namespace client
