/*
 * Checks a radar that draws one blip per listed enemy and then moves the blips frame by frame.
 * loadRadar builds the scene with a buffer too long to run out, so a test picks its own moment: it
 * sets the public fields, calls StartTheRadar and ticks the host. Drawing and updating are tested
 * as separate stages, because a blip can be hidden after the first and pinned to the rim after the
 * second. Blips are looked up through the enemy they refer to. The last tests shorten the buffer
 * to see when it starts the radar by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Locator.h"
#include "level/GameManager.h"
#include "level/LevelFixture.h"
#include "level/NavBlipReference.h"
#include "level/NewRadarScript.h"
#include "platform/engine/Image.h"

namespace level_testing {
namespace {

using engine::Transform;

std::shared_ptr<const engine::Sprite> MakeSprite(const char* name) {
  engine::Sprite sprite;
  sprite.name = name;
  return std::make_shared<const engine::Sprite>(sprite);
}

// How close two rotations are: 1 for the same turn.
float Alignment(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative describe the same turn, so the sign of the dot product is
  // dropped. The value is the cosine of half the angle between the rotations: a face left at 0
  // degrees instead of 90 gives about 0.707, far outside the 1e-4 tolerance.
  return std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

class NewRadarScriptTest : public LevelFixture {
 protected:
  // A level with the player at `playerAt`, one plain object per entry of
  // `enemyPositions` in the level controller's enemy list, and the radar.
  // The level controller sits on an inactive object: only its list takes
  // part here.
  void loadRadar(glm::vec3 playerAt, const std::vector<glm::vec3>& enemyPositions,
                 bool withPlayer = true, bool withController = true) {
    loadScene([&] {
      if (withPlayer) player = makeCharacter("Player", true, playerAt);
      if (withController) {
        Ref<GameObject> holder = make("Level");
        holder->setActive(false);
        level = holder->addComponent<game::GameManager>();
      }
      int n = 0;
      for (const glm::vec3& at : enemyPositions) {
        Ref<GameObject> enemy = make("Enemy" + std::to_string(++n));
        enemy->transform().setPosition(at);
        // This second list keeps the creation order whatever a test erases from enemiesList, so
        // enemies[2] still means the third enemy after a kill.
        enemies.push_back(enemy);
        if (withController) level->enemiesList.push_back(enemy);
      }
      Ref<GameObject> face = make("Radar");
      Ref<engine::Image> faceImage = face->addComponent<engine::Image>();
      Ref<GameObject> needle = make("Compass");
      compass = needle->addComponent<engine::Image>();
      radar = face->addComponent<game::NewRadarScript>();
      radar->navRadar = faceImage;
      radar->navCompass = compass;
      radar->distance = 50;
      radar->navSprites = blipSprite;
      radar->upArrow = arrowSprite;
      radar->upArrowColor = {1.0f, 0.0f, 0.0f, 1.0f};
      radar->arrowsSize = 2.5f;
      radar->radarBufferTime = 100.0f;  // the tests start the radar themselves
    });
    host->tick();  // first frames: the radar's buffer starts
  }

  // Turns the player to `yaw` degrees and keeps it aiming that way.
  void facePlayer(float yaw) {
    player->transform().setRotation(Transform::fromEuler({0.0f, yaw, 0.0f}));
    player->getComponent<kit::CharacterDriver>()->setAimDirection(player->transform().forward());
  }

  std::vector<Ref<GameObject>> blips() const { return radar->gameObject().children(); }

  // The living blip that stands for `enemy`; fails the test when there is
  // not exactly one.
  Ref<GameObject> blipOf(const Ref<GameObject>& enemy) const {
    Ref<GameObject> found;
    int count = 0;
    for (const Ref<GameObject>& blip : blips()) {
      if (!blip) continue;
      if (blip->getComponent<game::NavBlipReference>()->m_NavBlipReference ==
          Ref<Transform>(enemy->transform())) {
        found = blip;
        ++count;
      }
    }
    EXPECT_EQ(count, 1) << "blips for " << enemy->name();
    return found;
  }

  std::shared_ptr<const engine::Sprite> blipSprite = MakeSprite("blip");
  std::shared_ptr<const engine::Sprite> arrowSprite = MakeSprite("arrow");
  Ref<GameObject> player;
  Ref<game::GameManager> level;
  std::vector<Ref<GameObject>> enemies;
  Ref<game::NewRadarScript> radar;
  Ref<engine::Image> compass;
};

TEST_F(NewRadarScriptTest, BlipIsANamedScaledImageWithItsEnemyAndAHiddenArrow) {
  loadRadar({}, {{10.0f, 0.0f, 0.0f}});
  radar->shouldEdge = true;
  radar->StartTheRadar();
  EXPECT_TRUE(radar->ActiveRadar());
  EXPECT_EQ(game::Locator::Get<game::NewRadarScript>(), radar);

  ASSERT_EQ(blips().size(), 1u);
  Ref<GameObject> blip = blips().front();
  EXPECT_EQ(blip->name(), "NavMesh_Enemy1 (GameObject)");
  EXPECT_EQ(blip->parent(), radar->Radar());
  EXPECT_EQ(blip->transform().localScale(), glm::vec3(0.05f));
  EXPECT_EQ(blip->getComponent<engine::Image>()->sprite, blipSprite);
  Ref<game::NavBlipReference> reference = blip->getComponent<game::NavBlipReference>();
  ASSERT_TRUE(reference);
  EXPECT_TRUE(reference->m_EdgeMode);
  EXPECT_EQ(reference->m_NavBlipReference, Ref<Transform>(enemies[0]->transform()));

  ASSERT_EQ(blip->childCount(), 1u);
  GameObject& arrow = blip->child(0);
  EXPECT_EQ(arrow.name(), "Arrow");
  EXPECT_FALSE(arrow.activeSelf());
  EXPECT_EQ(arrow.transform().localScale(), glm::vec3(2.5f));
  EXPECT_EQ(arrow.transform().localPosition(), glm::vec3(0.0f));
  Ref<engine::Image> arrowImage = arrow.getComponent<engine::Image>();
  ASSERT_TRUE(arrowImage);
  EXPECT_EQ(arrowImage->sprite, arrowSprite);
  EXPECT_EQ(arrowImage->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

// One row of the placement table. The local position is compared for rows with shown set, so
// hidden rows leave it at zero. shown and drawnShown differ for a pinned blip: hidden when drawn,
// visible after the update.
struct PlacementCase {
  const char* name;
  std::int32_t distance;
  glm::vec3 player;
  glm::vec3 enemy;
  bool edge;
  bool shown;       // after an update
  glm::vec3 local;  // expected local position when shown
  bool drawnShown;  // right after drawing: in range
};

class RadarPlacement : public NewRadarScriptTest,
                       public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RadarPlacement, BlipFollowsTheEnemysOffsetWithinRangeAndThePinOutside) {
  const PlacementCase& c = GetParam();
  // The enemy starts next to the player and then moves, so the per-frame
  // update (not only the drawing) is what places it.
  loadRadar(c.player, {c.player + glm::vec3(1.0f, 0.0f, 0.0f)});
  radar->distance = c.distance;
  radar->shouldEdge = c.edge;
  radar->StartTheRadar();
  enemies[0]->transform().setPosition(c.enemy);
  host->tick();

  Ref<GameObject> blip = blipOf(enemies[0]);
  ASSERT_TRUE(blip);
  EXPECT_EQ(blip->activeSelf(), c.shown);
  if (c.shown) {
    const glm::vec3 local = blip->transform().localPosition();
    EXPECT_NEAR(local.x, c.local.x, 1e-4f);
    EXPECT_NEAR(local.y, c.local.y, 1e-4f);
    EXPECT_NEAR(local.z, c.local.z, 1e-4f);
  }

  // Drawing alone shows the blip only in range; the pin comes with the update.
  radar->ClearRadar();
  // The tick has to come between the clear and the emptiness check, so that the cleared blips are
  // gone and the lookup below can find none but the redrawn one.
  host->tick();
  ASSERT_TRUE(blips().empty());
  radar->StartTheRadar();
  EXPECT_EQ(blipOf(enemies[0])->activeSelf(), c.drawnShown);
}

// World x and z map to local x and y, and height is dropped from the position but not from the
// range. At range 46, an offset of (45, 10, 0) is about 46.1 away and hidden, though its flat
// distance is 45. The pinned offset (-60, 0, 80) has length 100, so it is scaled by 50 / 100 and
// lands at (-30, 40, 0). For the wide rows, 50000 squared is 2.5 billion, above the signed 32-bit
// limit, and 65536 squared is 2^32, which would wrap to 0 and hide the blip at 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadarPlacement,
    ::testing::Values(
        PlacementCase{"InRangeOnX", 50, {}, {30, 0, 0}, false, true, {30, 0, 0}, true},
        PlacementCase{"WorldZBecomesLocalY", 50, {}, {0, 0, -20}, false, true, {0, -20, 0}, true},
        PlacementCase{
            "OffsetFromThePlayer", 50, {10, 0, 10}, {40, 0, 10}, false, true, {30, 0, 0}, true},
        PlacementCase{"ExactlyAtTheRangeIsIn", 50, {}, {50, 0, 0}, false, true, {50, 0, 0}, true},
        PlacementCase{"OutOfRangeHidden", 50, {}, {60, 0, 0}, false, false, {}, false},
        PlacementCase{
            "OutOfRangePinnedToTheRim", 50, {}, {60, 0, 0}, true, true, {50, 0, 0}, false},
        PlacementCase{
            "PinKeepsTheDirection", 50, {}, {-60, 0, 80}, true, true, {-30, 40, 0}, false},
        PlacementCase{"HeightCountsForTheRange", 46, {}, {45, 10, 0}, false, false, {}, false},
        PlacementCase{"HeightIgnoredOnTheFace", 50, {}, {30, 12, 0}, false, true, {30, 0, 0}, true},
        // Ranges whose square does not fit in 32 bits.
        PlacementCase{"WideRange", 50000, {}, {30, 0, 0}, false, true, {30, 0, 0}, true},
        PlacementCase{"SquareWrapsToZero", 65536, {}, {30, 0, 0}, false, true, {30, 0, 0}, true},
        PlacementCase{"LargestRange", 2147483647, {}, {0, 0, 900}, false, true, {0, 900, 0}, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(NewRadarScriptTest, WithoutMapRotationTheCompassTurnsAgainstThePlayer) {
  loadRadar({}, {{10.0f, 0.0f, 0.0f}});
  radar->mapRotation = false;
  facePlayer(90.0f);
  radar->StartTheRadar();
  host->tick();

  // The player's yaw of 90 about y appears on the compass as -90 about z, the axis the flat face
  // turns on, while the face itself stays at identity.
  EXPECT_NEAR(Alignment(compass->transform().rotation(), Transform::fromEuler({0, 0, -90.0f})),
              1.0f, 1e-4f);
  EXPECT_NEAR(Alignment(radar->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(NewRadarScriptTest, WithMapRotationTheFaceTurnsAndBlipsStayUpright) {
  loadRadar({}, {{10.0f, 0.0f, 0.0f}});
  radar->mapRotation = true;
  facePlayer(90.0f);
  radar->StartTheRadar();
  host->tick();

  EXPECT_NEAR(Alignment(radar->transform().rotation(), Transform::fromEuler({0, 0, 90.0f})), 1.0f,
              1e-4f);
  EXPECT_NEAR(Alignment(compass->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-4f);
  // The blip hangs under a face turned by 90 degrees, so a world rotation of identity means its
  // local rotation has to cancel that turn.
  EXPECT_NEAR(Alignment(blipOf(enemies[0])->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f,
              1e-4f);
}

TEST_F(NewRadarScriptTest, RebuildsLeaveOneBlipPerListedEnemy) {
  loadRadar({}, {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}});
  radar->StartTheRadar();
  // A second start without a clear must replace the first set: 3 enemies give 3 blips, not 6.
  radar->StartTheRadar();
  host->tick();
  EXPECT_EQ(blips().size(), 3u);

  // A kill: the level controller forgets the enemy, then clears and restarts.
  level->enemiesList.erase(level->enemiesList.begin() + 1);
  // The erased enemy is still alive in the scene, so the drop from 3 blips to 2 comes from the
  // list alone.
  radar->ClearRadar();
  radar->StartTheRadar();
  host->tick();
  ASSERT_EQ(blips().size(), 2u);
  blipOf(enemies[0]);
  blipOf(enemies[2]);
}

TEST_F(NewRadarScriptTest, DestroyedEnemyLosesItsBlipAndIsSkippedWhenDrawing) {
  loadRadar({}, {{10, 0, 0}, {20, 0, 0}});
  radar->StartTheRadar();
  host->tick();
  Ref<GameObject> blip = blipOf(enemies[1]);
  ASSERT_TRUE(blip->activeSelf());

  // The test leaves the dead reference in enemiesList. The next update has to hide its blip rather
  // than follow it, and the next drawing has to step over the entry.
  host->destroyImmediate(*enemies[1]);
  host->tick();
  EXPECT_FALSE(blip->activeSelf());

  radar->StartTheRadar();
  host->tick();
  ASSERT_EQ(blips().size(), 1u);
  blipOf(enemies[0]);
}

TEST_F(NewRadarScriptTest, BufferStartsTheRadarOnceItHasPassed) {
  loadRadar({}, {{10, 0, 0}});
  // The wait began in the tick inside loadRadar, so the shorter value has to count for a wait
  // already under way. After 0.4 seconds the 0.5 has not passed; after 0.4 + 0.2 = 0.6 it has.
  radar->radarBufferTime = 0.5f;
  host->runFor(0.4);
  EXPECT_FALSE(radar->ActiveRadar());
  EXPECT_TRUE(blips().empty());
  host->runFor(0.2);
  EXPECT_TRUE(radar->ActiveRadar());
  EXPECT_EQ(blips().size(), 1u);
}

TEST_F(NewRadarScriptTest, BufferWithoutAPlayerLeavesTheRadarIdleUntilStarted) {
  loadRadar({}, {{10, 0, 0}}, /*withPlayer=*/false);
  radar->radarBufferTime = 0.1f;
  // The buffer of 0.1 seconds runs out with no player in the scene; the radar has to stay idle and
  // report no error.
  host->runFor(0.5);
  EXPECT_FALSE(radar->ActiveRadar());
  EXPECT_TRUE(blips().empty());
  EXPECT_TRUE(errors().empty());
}

TEST_F(NewRadarScriptTest, ASceneLoadRestartsTheBuffer) {
  loadRadar({}, {{10, 0, 0}});
  radar->StartTheRadar();
  host->tick();
  ASSERT_TRUE(radar->ActiveRadar());

  host->scenes().addToBuild("Extra", [](engine::Engine&) {});
  // The extra scene is empty and added beside the level, so the radar survives and the load itself
  // is what switches it off.
  host->scenes().load("Extra", engine::LoadMode::Add);
  EXPECT_FALSE(radar->ActiveRadar());
  radar->radarBufferTime = 0.1f;
  host->runFor(0.2);
  EXPECT_TRUE(radar->ActiveRadar());
}

}  // namespace
}  // namespace level_testing
