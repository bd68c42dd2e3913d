#include "client/ReferenceViewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace client {
namespace {

struct Fit {
  int width;
  int height;
  float scale;
  float originX;
  float originY;
};

class ReferenceViewportFitTest : public ::testing::TestWithParam<Fit> {};

TEST_P(ReferenceViewportFitTest, FitsTheCanvasWholeCentredWithBarsOnTheSpareSides) {
  const Fit fit = GetParam();
  const ReferenceViewport view(fit.width, fit.height);
  EXPECT_FLOAT_EQ(view.scale(), fit.scale);
  EXPECT_FLOAT_EQ(view.origin().x, fit.originX);
  EXPECT_FLOAT_EQ(view.origin().y, fit.originY);
  const SDL_FRect canvas = view.canvas();
  // The canvas touches two opposite edges and stays inside the output.
  EXPECT_LE(canvas.x + canvas.w, static_cast<float>(fit.width) + 1e-3f);
  EXPECT_LE(canvas.y + canvas.h, static_cast<float>(fit.height) + 1e-3f);
  EXPECT_TRUE(std::abs(canvas.w - static_cast<float>(fit.width)) < 1e-3f ||
              std::abs(canvas.h - static_cast<float>(fit.height)) < 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ReferenceViewportFitTest,
                         ::testing::Values(Fit{1920, 1080, 1.0f, 0.0f, 0.0f},
                                           Fit{1280, 720, 2.0f / 3.0f, 0.0f, 0.0f},
                                           Fit{1000, 1000, 1000.0f / 1920.0f, 0.0f, 218.75f},
                                           Fit{3840, 1080, 1.0f, 960.0f, 0.0f},
                                           Fit{800, 1200, 800.0f / 1920.0f, 0.0f, 375.0f}));

TEST(ReferenceViewportTest, MapsPointsAndRectanglesBothWays) {
  const ReferenceViewport view(1000, 1000);
  const glm::vec2 out = view.toOutput(glm::vec2(960.0f, 540.0f));
  EXPECT_FLOAT_EQ(out.x, 500.0f);
  EXPECT_FLOAT_EQ(out.y, 500.0f);
  const glm::vec2 back = view.toReference(glm::vec2(123.0f, 456.0f));
  const glm::vec2 again = view.toOutput(back);
  EXPECT_NEAR(again.x, 123.0f, 1e-3f);
  EXPECT_NEAR(again.y, 456.0f, 1e-3f);
  const SDL_FRect rect = view.toOutput(engine::ScreenRect{1920.0f, 0.0f, 192.0f, 108.0f});
  EXPECT_FLOAT_EQ(rect.x, 1000.0f);
  EXPECT_FLOAT_EQ(rect.y, 218.75f);
  EXPECT_FLOAT_EQ(rect.w, 100.0f);
  EXPECT_FLOAT_EQ(rect.h, 56.25f);
}

TEST(ReferenceViewportTest, TheBarsAreNotOnTheCanvas) {
  const ReferenceViewport view(1000, 1000);
  EXPECT_FALSE(view.onCanvas({500.0f, 100.0f}));  // the bar above
  EXPECT_FALSE(view.onCanvas({500.0f, 900.0f}));  // the bar below
  EXPECT_TRUE(view.onCanvas({500.0f, 500.0f}));
  EXPECT_TRUE(view.onCanvas({0.0f, 218.75f}));     // the canvas's top-left corner
  EXPECT_FALSE(view.onCanvas({1000.0f, 500.0f}));  // the right edge belongs to the next pixel
}

TEST(ReferenceViewportTest, AnEmptyOutputCountsAsOnePixel) {
  const ReferenceViewport view(0, -5);
  EXPECT_GT(view.scale(), 0.0f);
  EXPECT_FLOAT_EQ(view.scale(), 1.0f / 1920.0f);
}

}  // namespace
}  // namespace client
