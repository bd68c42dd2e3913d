/*
 * Checks how a 1920 x 1080 layout is mapped onto outputs of any shape. One scale serves both axes,
 * the smaller of width / 1920 and height / 1080, and the canvas then grows along the other axis
 * until it covers the output. The parameterised cases pin the scale and canvas size, and the plain
 * tests cover conversion in both directions, the canvas edges and outputs without a usable size.
 */
#include "client/ReferenceViewport.h"

#include <gtest/gtest.h>

namespace client {
namespace {

struct Fit {
  int width;
  int height;
  // Output pixels per reference pixel.
  float scale;
  float canvasWidth;  // in reference pixels
  float canvasHeight;
};

class ReferenceViewportFitTest : public ::testing::TestWithParam<Fit> {};

TEST_P(ReferenceViewportFitTest, TheLayoutFitsAlongTheLimitingSideAndTheCanvasFillsTheOutput) {
  const Fit fit = GetParam();
  const ReferenceViewport view(fit.width, fit.height);
  EXPECT_FLOAT_EQ(view.scale(), fit.scale);
  EXPECT_FLOAT_EQ(view.size().x, fit.canvasWidth);
  EXPECT_FLOAT_EQ(view.size().y, fit.canvasHeight);
  // Never smaller than the layout, so nothing laid out on it is cut off.
  EXPECT_GE(view.size().x, ReferenceViewport::kWidth - 1e-3f);
  EXPECT_GE(view.size().y, ReferenceViewport::kHeight - 1e-3f);
  const SDL_FRect canvas = view.canvas();
  EXPECT_FLOAT_EQ(canvas.x, 0.0f);
  EXPECT_FLOAT_EQ(canvas.y, 0.0f);
  EXPECT_NEAR(canvas.w, static_cast<float>(fit.width), 1e-3f);
  EXPECT_NEAR(canvas.h, static_cast<float>(fit.height), 1e-3f);
}

// For 800 x 1200 the ratios are 800 / 1920 = 0.417 and 1200 / 1080 = 1.11. The smaller wins, so
// the canvas is 1920 wide and 1200 / 0.417 = 2880 high.
INSTANTIATE_TEST_SUITE_P(Outputs, ReferenceViewportFitTest,
                         ::testing::Values(Fit{1920, 1080, 1.0f, 1920.0f, 1080.0f},
                                           Fit{1280, 720, 2.0f / 3.0f, 1920.0f, 1080.0f},
                                           Fit{1000, 1000, 1000.0f / 1920.0f, 1920.0f, 1920.0f},
                                           Fit{3840, 1080, 1.0f, 3840.0f, 1080.0f},
                                           Fit{2400, 1080, 1.0f, 2400.0f, 1080.0f},
                                           Fit{800, 1200, 800.0f / 1920.0f, 1920.0f, 2880.0f}));

TEST(ReferenceViewportTest, MapsPointsAndRectanglesBothWays) {
  const ReferenceViewport view(1000, 1000);
  // At a scale of 1000 / 1920, x 960 becomes 500 and y 540 becomes 281.25.
  const glm::vec2 out = view.toOutput(glm::vec2(960.0f, 540.0f));
  EXPECT_FLOAT_EQ(out.x, 500.0f);
  EXPECT_FLOAT_EQ(out.y, 281.25f);
  const glm::vec2 back = view.toReference(glm::vec2(123.0f, 456.0f));
  const glm::vec2 again = view.toOutput(back);
  EXPECT_NEAR(again.x, 123.0f, 1e-3f);
  EXPECT_NEAR(again.y, 456.0f, 1e-3f);
  // Sizes scale like positions: 192 becomes 100 and 108 becomes 56.25.
  const SDL_FRect rect = view.toOutput(engine::ScreenRect{1920.0f, 0.0f, 192.0f, 108.0f});
  EXPECT_FLOAT_EQ(rect.x, 1000.0f);
  EXPECT_FLOAT_EQ(rect.y, 0.0f);
  EXPECT_FLOAT_EQ(rect.w, 100.0f);
  EXPECT_FLOAT_EQ(rect.h, 56.25f);
  // The middle is that of the 1920 x 1920 canvas, so y is 960 and not the layout's 540.
  EXPECT_FLOAT_EQ(view.middle().x, 960.0f);
  EXPECT_FLOAT_EQ(view.middle().y, 960.0f);
}

TEST(ReferenceViewportTest, EveryPointOfTheOutputIsOnTheCanvas) {
  const ReferenceViewport view(1000, 1000);
  EXPECT_TRUE(view.onCanvas({500.0f, 100.0f}));
  EXPECT_TRUE(view.onCanvas({0.0f, 0.0f}));
  EXPECT_TRUE(view.onCanvas({999.0f, 999.0f}));
  EXPECT_FALSE(view.onCanvas({1000.0f, 500.0f}));  // the right edge belongs to the next pixel
  EXPECT_FALSE(view.onCanvas({-1.0f, 500.0f}));
}

TEST(ReferenceViewportTest, AnEmptyOutputCountsAsOnePixel) {
  // Zero and negative sizes both count as 1, which leaves min(1 / 1920, 1 / 1080) as the scale and
  // keeps it above zero.
  const ReferenceViewport view(0, -5);
  EXPECT_GT(view.scale(), 0.0f);
  EXPECT_FLOAT_EQ(view.scale(), 1.0f / 1920.0f);
}

}  // namespace
}  // namespace client
