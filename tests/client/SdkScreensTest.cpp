/*
 * Checks how colour text is read, and how a setup request handed over on one thread is answered by
 * taps on another. The fixture's launch() passes a request to the seam from a second thread and
 * joins it, so the request is in place before a test taps. The reply callback keeps a count and
 * the latest code in two atomics, and the tests read them to tell one answer from none or several.
 * A test ends a request by tapping a button's centre, by answerSetup, or by destroying the
 * screens.
 */
#include "client/SdkScreens.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "SoftwareCanvas.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"

namespace client {
namespace {

using Sdk = javaside::CallerIdSdkSimulation;

struct ColorCase {
  const char* text;
  SDL_Color expected;
};

class SdkScreensColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(SdkScreensColorTest, ReadsTheConfigurationsColours) {
  const ColorCase c = GetParam();
  // The fallback's four values differ from each other and from every channel of the colours that
  // parse, so a fallback can't pass for a parsed colour.
  const SDL_Color got = SdkScreens::parseColor(c.text, {1, 2, 3, 4});
  EXPECT_EQ(got.r, c.expected.r) << c.text;
  EXPECT_EQ(got.g, c.expected.g) << c.text;
  EXPECT_EQ(got.b, c.expected.b) << c.text;
  EXPECT_EQ(got.a, c.expected.a) << c.text;
}

// Six digits give r, g, b with an alpha of 255; eight put alpha first, so #80102030 is r 0x10, g
// 0x20, b 0x30 and a 0x80.
INSTANTIATE_TEST_SUITE_P(Texts, SdkScreensColorTest,
                         ::testing::Values(ColorCase{"#1E88E5", {0x1E, 0x88, 0xE5, 255}},
                                           ColorCase{"#ffffff", {255, 255, 255, 255}},
                                           ColorCase{"#80102030", {0x10, 0x20, 0x30, 0x80}},
                                           // Anything else falls back.
                                           ColorCase{"1E88E5", {1, 2, 3, 4}},
                                           ColorCase{"#1E88E", {1, 2, 3, 4}},
                                           ColorCase{"#GG0000", {1, 2, 3, 4}},
                                           ColorCase{"", {1, 2, 3, 4}},
                                           ColorCase{"#12345 7", {1, 2, 3, 4}}));

// The screens with a canvas to draw on, and what the SDK was answered.
class SdkScreensSetupTest : public ::testing::Test {
 protected:
  SdkScreensSetupTest()
      : canvas(320, 180),
        painter(canvas.canvas2d()),
        text(canvas.canvas2d(), TextCache::findFont()),
        screens(std::make_unique<SdkScreens>(painter, text)) {}

  // Opens the screens from another thread, as the SDK's own thread does.
  void launch(const javaside::GameSetupConfig& config) {
    Sdk::SetupScreens seam = screens->setupScreens();
    std::thread sdk([&] {
      Sdk::SetupRequest request;
      request.requestCode = 7;
      request.config = config;
      seam(request, [this](std::int32_t code) {
        answers.fetch_add(1);
        answered.store(code);
      });
    });
    // The seam has to return without waiting for the answer: the taps come from this thread after
    // the join, so a seam that waited would hang here.
    sdk.join();
  }

  static glm::vec2 CentreOf(const engine::ScreenRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  client_test::SoftwareCanvas canvas;
  SpritePainter painter;
  TextCache text;
  std::unique_ptr<SdkScreens> screens;
  std::atomic<int> answers{0};
  std::atomic<std::int32_t> answered{99};
};

TEST_F(SdkScreensSetupTest, TurnOnAnswersFinished) {
  launch({});
  ASSERT_TRUE(screens->setupOpen());
  EXPECT_TRUE(screens->tapSetup({5.0f, 1000.0f}));  // a tap beside every button is taken
  EXPECT_EQ(answers.load(), 0);
  EXPECT_TRUE(screens->tapSetup(CentreOf(SdkScreens::kSetupTurnOn)));
  EXPECT_EQ(answers.load(), 1);
  EXPECT_EQ(answered.load(), Sdk::kSetupOk);
  EXPECT_FALSE(screens->setupOpen());
  EXPECT_FALSE(screens->tapSetup(CentreOf(SdkScreens::kSetupTurnOn))) << "nothing open any more";
  EXPECT_EQ(answers.load(), 1);
}

TEST_F(SdkScreensSetupTest, BackAndSkipAnswerLeftOnlyWhenTheConfigurationShowsThem) {
  javaside::GameSetupConfig bare;
  bare.includeBackButton = false;
  bare.includeSkipButton = false;
  launch(bare);
  screens->tapSetup(CentreOf(SdkScreens::kSetupBack));
  screens->tapSetup(CentreOf(SdkScreens::kSetupSkip));
  EXPECT_EQ(answers.load(), 0) << "no back or skip button to tap";
  // Closes the first screens with a first answer, so the later launch starts with none open and
  // its skip brings the count to 2.
  ASSERT_TRUE(screens->answerSetup(Sdk::kSetupOk));

  javaside::GameSetupConfig both;
  both.includeBackButton = true;
  both.includeSkipButton = true;
  launch(both);
  screens->tapSetup(CentreOf(SdkScreens::kSetupSkip));
  EXPECT_EQ(answers.load(), 2);
  EXPECT_EQ(answered.load(), Sdk::kSetupCanceled);
  launch(both);
  screens->tapSetup(CentreOf(SdkScreens::kSetupBack));
  EXPECT_EQ(answers.load(), 3);
  EXPECT_EQ(answered.load(), Sdk::kSetupCanceled);
}

TEST_F(SdkScreensSetupTest, ScreensLeftOpenWhenTheClientGoesAnswerFailed) {
  launch({});
  screens.reset();
  EXPECT_EQ(answers.load(), 1);
  EXPECT_EQ(answered.load(), Sdk::kSetupError);
}

TEST_F(SdkScreensSetupTest, ASecondLaunchLeavesTheFirstScreens) {
  launch({});
  launch({});
  // Both launches count into the same atomics, so a count of 1 with the setup still open means one
  // request was cancelled and the other waits.
  EXPECT_EQ(answers.load(), 1);
  EXPECT_EQ(answered.load(), Sdk::kSetupCanceled);
  EXPECT_TRUE(screens->setupOpen());
}

TEST_F(SdkScreensSetupTest, TheSeamOutlivesTheScreensSafely) {
  // Taken while the screens exist but called after they are gone, so the seam can't count on them
  // being alive.
  Sdk::SetupScreens seam = screens->setupScreens();
  screens.reset();
  std::thread sdk(
      [&] { seam(Sdk::SetupRequest{}, [this](std::int32_t code) { answered.store(code); }); });
  sdk.join();
  EXPECT_EQ(answered.load(), 99) << "parked, never answered, nothing touched";
}

}  // namespace
}  // namespace client
