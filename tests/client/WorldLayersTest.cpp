// The table of views `play --view` chooses from.
#include "client/WorldLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/GlContext.h"
#include "client/SceneView.h"
#include "client/ThirdPersonView.h"

namespace client {
namespace {

// Checks that a view name gives the layer class it stands for, that the table's rows, known(),
// names() and make() agree with one another, and that an unknown name is refused with a message
// built from the same list.
TEST(WorldLayersTest, TheThirdPersonViewIsTheDefaultAndEveryRowMakesItsLayer) {
  // The 3D view builds its GL objects as it is made.
  const GlContext gl(GlContext::Mode::Offscreen, 64, 64);
  EXPECT_EQ(WorldLayers::defaultName(), "third");
  // An empty name makes the same class of view as the default name does.
  EXPECT_NE(dynamic_cast<ThirdPersonView*>(WorldLayers::make("").get()), nullptr);
  EXPECT_NE(dynamic_cast<ThirdPersonView*>(WorldLayers::make("third").get()), nullptr);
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
    // Without this line a make() that returned normally would skip the catch block, and the test
    // would pass.
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()), "--view takes " + WorldLayers::names() + ", not 'side'");
  }
}

}  // namespace
}  // namespace client
