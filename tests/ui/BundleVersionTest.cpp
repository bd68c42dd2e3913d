/*
 * Checks two separate things: the fixed build version constant, and a label component that copies
 * the engine's configured version name into a text at its first frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Text.h"
#include "support/EngineTest.h"
#include "ui/CurrentBundleVersion.h"
#include "ui/bvcNumber.h"

namespace ui_testing {
namespace {

TEST(BundleVersionTest, TheBuildVersionIsFixed) {
  EXPECT_EQ(game::CurrentBundleVersion::version, "0.8.5");
}

class BundleVersionLabelTest : public testing_support::EngineTest {};

TEST_F(BundleVersionLabelTest, TheLabelShowsTheVersionNameFromTheFirstFrame) {
  engine::EngineConfig config;
  config.versionName = "3.1.4-beta";
  // The old engine goes first, so that the two never exist at once; make() then builds in the new
  // one.
  host.reset();
  host = std::make_unique<engine::Engine>(config);
  engine::Ref<engine::GameObject> object = make("Version");
  engine::Ref<engine::Text> label = object->addComponent<engine::Text>();
  label->text = "v?";
  engine::Ref<game::bvcNumber> number = object->addComponent<game::bvcNumber>();
  number->textBvc = label;
  EXPECT_EQ(label->text, "v?");
  host->tick();
  EXPECT_EQ(number->bvcHolder, "3.1.4-beta");
  EXPECT_EQ(label->text, "3.1.4-beta");
}

// textBvc is left unset; the error must be logged once and not escape the tick.
TEST_F(BundleVersionLabelTest, AMissingLabelIsAnErrorTheHostLogs) {
  engine::Ref<engine::GameObject> object = make("Version");
  object->addComponent<game::bvcNumber>();
  host->tick();
  ASSERT_EQ(errors().size(), 1u);
}

}  // namespace
}  // namespace ui_testing
