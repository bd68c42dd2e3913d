// Finding components by type into a list the caller keeps: the list is
// emptied first, holds only active components unless asked, and keeps its
// room, so a finder called every frame stops allocating.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

struct Marked final : engine::Component {};

class FindObjectsTest : public testing_support::EngineTest {};

TEST_F(FindObjectsTest, AKeptListIsRefilledWithTheActiveComponentsAndKeepsItsRoom) {
  engine::Ref<Marked> first = make("First")->addComponent<Marked>();
  engine::Ref<engine::GameObject> hidden = make("Hidden");
  engine::Ref<Marked> second = hidden->addComponent<Marked>();
  hidden->setActive(false);
  std::vector<engine::Ref<Marked>> found = {second, second, second, second};
  const std::size_t room = found.capacity();

  host->findObjectsOfType(found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], first);
  EXPECT_EQ(found.capacity(), room);

  host->findObjectsOfType(found, true);
  EXPECT_EQ(found, (std::vector<engine::Ref<Marked>>{first, second}));
  EXPECT_EQ(found, host->findObjectsOfType<Marked>(true));
}

}  // namespace
