// The table of views `play --view` chooses from.
#include "client/WorldLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/SceneView.h"

namespace client {
namespace {

TEST(WorldLayersTest, TheTopViewIsTheDefaultAndEveryRowMakesItsLayer) {
  EXPECT_EQ(WorldLayers::defaultName(), "top");
  EXPECT_NE(dynamic_cast<SceneView*>(WorldLayers::make("").get()), nullptr);
  EXPECT_NE(dynamic_cast<SceneView*>(WorldLayers::make("top").get()), nullptr);
  for (const WorldLayers::Kind& kind : WorldLayers::kinds()) {
    EXPECT_TRUE(WorldLayers::known(kind.name)) << kind.name;
    EXPECT_NE(WorldLayers::make(kind.name), nullptr) << kind.name;
    EXPECT_NE(WorldLayers::names().find(kind.name), std::string::npos) << kind.name;
  }
}

TEST(WorldLayersTest, AnUnknownViewNamesTheOptionAndTheViewsThereAre) {
  EXPECT_FALSE(WorldLayers::known("side"));
  EXPECT_FALSE(WorldLayers::known("Top")) << "names are exact";
  try {
    WorldLayers::make("side");
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()), "--view takes " + WorldLayers::names() + ", not 'side'");
  }
}

}  // namespace
}  // namespace client
