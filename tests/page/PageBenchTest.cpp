// The bench page's run on SDL's offscreen driver: the bot fights the level
// in the 3D view and the figures come after the warm-up.
#include "web/PageBench.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/GlContext.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "web/PageSettings.h"

namespace web {
namespace {

TEST(PageBenchTest, TheBotFightsTheLevelAndTheTimedFramesAreKept) {
  testing_support::TempDir folder;
  const game::Settings settings =
      PageSettings::Build(PageQuery::Parse("?bench=Level12"),
                          {std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml",
                           folder.path() / "save", folder.path() / "scratch"});
  client::GlContext gl(client::GlContext::Mode::Offscreen, 320, 180);
  PageBench bench(settings, game::Levels::Level12, "", gl, 3, 4);
  int frames = 1;
  while (bench.frame()) {
    ASSERT_LT(++frames, 100) << "the bench never ends";
  }
  EXPECT_EQ(frames, 7) << "three to warm up, four timed";
  EXPECT_FALSE(bench.frame()) << "nothing more once the figures are complete";
  EXPECT_EQ(bench.times().kept(), 4u);
  EXPECT_GT(bench.times().median(), 0.0);
  EXPECT_LE(bench.times().median(), bench.times().percentile99());
  EXPECT_EQ(bench.errorCount(), 0);
  EXPECT_THROW(PageBench(settings, game::Levels::Level12, "sideways", gl), std::invalid_argument);
}

}  // namespace
}  // namespace web
