// The kit's physics world: bodies move by their Rigidbody's velocity on the
// ground plane and are stopped by walls, kinematic bodies stay put, moved
// transforms are followed, aim rays strike the nearest solid collider within
// its height, and point queries see every collider's outline.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Transform.h"
#include "platform/kit/BoxCollider.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/kit/Rigidbody.h"
#include "platform/kit/SphereCollider.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Each test builds a small scene of spheres and boxes, lets the host run, and compares positions,
// velocities and query results with values worked out by hand. The fixture installs the world on
// the host before any object is made, and its helpers place objects, give them colliders and add a
// Rigidbody where one is wanted. Movement is checked through the objects' transforms, while rays
// and point queries ask the world directly. The ray tests add a fixed row of objects along the x
// axis. Where damping is involved, the expected values are built up step by step from this
// constant, so it must equal the step the engine really takes.
constexpr float kStep = 0.02f;  // the engine's fixed physics step

// The axes are checked one by one and without stopping the test, so a failure names the axis that
// is off and still shows the other two.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " (x)";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " (y)";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " (z)";
}

// Sets its Rigidbody's velocity at every physics step, as a character's
// motor does while the stick is held.
class Pusher : public engine::Component {
 public:
  explicit Pusher(glm::vec3 velocity) : velocity_(velocity) {}

 protected:
  // The Rigidbody is fetched and used unchecked, so it must be on the object before the first
  // step. Setting the velocity again at each step undoes what a wall took away in the step before.
  void onPhysicsStep() override { getComponent<kit::Rigidbody>()->setVelocity(velocity_); }

 private:
  glm::vec3 velocity_;
};

// The constructor installs the world on the host, so every test starts with a fresh one that
// already mirrors whatever colliders the helpers add.
class PhysicsWorldTest : public testing_support::EngineTest {
 protected:
  PhysicsWorldTest() : world(kit::PhysicsWorld::install(*host)) {}

  // The position is set after the parent and in world coordinates, so a child's place is given
  // like that of any other object and not relative to its parent.
  Ref<GameObject> ball(const std::string& name, glm::vec3 at, float radius = 0.5f,
                       GameObject* parent = nullptr) {
    Ref<GameObject> object = make(name, parent);
    object->transform().setPosition(at);
    object->addComponent<kit::SphereCollider>()->radius = radius;
    return object;
  }

  // The size is the full extent along each axis, not half of it, and the yaw is in degrees about
  // the y axis. A positive yaw turns the box's x axis towards -z.
  Ref<GameObject> box(const std::string& name, glm::vec3 at, glm::vec3 size, float yaw = 0.0f) {
    Ref<GameObject> object = make(name);
    object->transform().setPosition(at);
    object->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    object->addComponent<kit::BoxCollider>()->size = size;
    return object;
  }

  // Damping is zero unless asked for, so that a free body covers exactly velocity times time: 2
  // units a second for one second is 2 units.
  static Ref<kit::Rigidbody> body(GameObject& object, glm::vec3 velocity, float damping = 0.0f) {
    Ref<kit::Rigidbody> rigidbody = object.addComponent<kit::Rigidbody>();
    rigidbody->setVelocity(velocity);
    rigidbody->linearDamping = damping;
    return rigidbody;
  }

  static glm::vec3 at(const Ref<GameObject>& object) { return object->transform().position(); }

  // A miss becomes the word "nothing", so one comparison covers hits and misses, and a failure
  // prints what was struck instead. A test may read the hit itself only after a name has matched.
  static std::string struckName(const std::optional<kit::RaycastHit>& hit) {
    return hit ? hit->collider->name() : std::string("nothing");
  }

  kit::PhysicsWorld& world;
};

TEST_F(PhysicsWorldTest, ABodyMovesByItsVelocityOnThePlaneKeepingItsHeight) {
  struct Case {
    const char* name;
    glm::vec3 velocity;
    float damping;
  };
  const Case cases[] = {
      {"along x, with an upward velocity that is kept", {3.0f, 0.7f, 0.0f}, 0.0f},
      {"backwards along z", {0.0f, 0.0f, -2.0f}, 0.0f},
      {"slanted, damped", {3.0f, 0.0f, 4.0f}, 4.0f},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 100.0f;  // each case far from the others
    Ref<GameObject> mover = ball(std::string("Mover ") + c.name, {x, 1.5f, 0.0f});
    Ref<kit::Rigidbody> rigidbody = body(*mover, c.velocity, c.damping);

    host->runFor(1.0);  // 50 physics steps

    // Damping slows the body by 1 / (1 + step * damping) at every step.
    const float slowdown = 1.0f / (1.0f + kStep * c.damping);
    // This repeats the world's order within a step: slow down first, then move by the slowed
    // velocity. With a damping of 4 the factor is 1 / 1.08, so 3 along x becomes 2.778 and the
    // first step covers 0.0556. Moving first would end about 0.06 further along x, far outside the
    // tolerance. The y part is neither damped nor travelled, so the upward 0.7 stays in the
    // velocity while the height stays 1.5.
    glm::vec3 expectedVelocity = c.velocity;
    glm::vec3 travelled{0.0f};
    for (int i = 0; i < 50; ++i) {
      expectedVelocity.x *= slowdown;
      expectedVelocity.z *= slowdown;
      travelled += kStep * glm::vec3(expectedVelocity.x, 0.0f, expectedVelocity.z);
    }
    expectNear(at(mover), glm::vec3(x, 1.5f, 0.0f) + travelled, 2e-3f, "position");
    expectNear(rigidbody->velocity(), expectedVelocity, 2e-3f, "velocity");
  }
}

TEST_F(PhysicsWorldTest, AKinematicBodyStaysPutWhateverItsVelocityUntilMadeDynamicAgain) {
  Ref<GameObject> frozen = ball("Frozen", {0.0f, 0.0f, 0.0f});
  Ref<kit::Rigidbody> rigidbody = body(*frozen, {5.0f, 0.0f, 0.0f});
  rigidbody->setKinematic(true);

  host->runFor(1.0);
  expectNear(at(frozen), {0.0f, 0.0f, 0.0f}, 1e-5f, "while kinematic");

  // The velocity set before the pause has been kept, so the body covers 5 units in the next second
  // without being given a new one.
  rigidbody->setKinematic(false);
  host->runFor(1.0);
  expectNear(at(frozen), {5.0f, 0.0f, 0.0f}, 2e-3f, "once dynamic");
}

TEST_F(PhysicsWorldTest, AWallStopsADrivenBodyWhichSlidesAlongIt) {
  box("Wall", {3.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 40.0f});  // its face at x = 2.5
  Ref<GameObject> runner = ball("Runner", {0.0f, 0.0f, 0.0f});
  Ref<kit::Rigidbody> rigidbody = body(*runner, {0.0f, 0.0f, 0.0f});
  // The body itself starts at rest, so all of its motion comes from the pusher, which needs the
  // Rigidbody added just above.
  runner->addComponent<Pusher>(glm::vec3(5.0f, 0.0f, 1.0f));

  host->runFor(2.0);

  const glm::vec3 stopped = at(runner);
  // A sphere of radius 0.5 against the face at 2.5 stops with its centre at 2.0. At 5 units a
  // second it gets there after 0.4 s and is pushed against the wall for the remaining 1.6 s, while
  // z goes on to 1 * 2.0 = 2.
  EXPECT_GT(stopped.x, 1.95f);
  EXPECT_LE(stopped.x, 2.0f + 1e-3f) << "the body went into the wall";
  EXPECT_NEAR(stopped.z, 2.0f, 0.05f) << "the body did not slide along the wall";
  // The pusher asks for 5 before each step, yet afterwards the Rigidbody reports what the wall
  // left of it: nothing into the wall, the full speed along it.
  EXPECT_NEAR(rigidbody->velocity().x, 0.0f, 0.05f);
  EXPECT_NEAR(rigidbody->velocity().z, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, BodiesFollowTheirTransformsWhenGameCodeMovesThem) {
  Ref<GameObject> walker = ball("Walker", {0.0f, 0.0f, 0.0f});
  body(*walker, {0.0f, 0.0f, 0.0f});
  Ref<GameObject> paused = ball("Paused", {0.0f, 0.0f, 30.0f});
  body(*paused, {4.0f, 0.0f, 0.0f})->setKinematic(true);
  Ref<GameObject> pillar = ball("Pillar", {0.0f, 0.0f, -30.0f});
  host->runFor(0.2);

  // The three kinds of body are covered: a dynamic one at rest, a kinematic one that holds a
  // velocity it must not use, and a collider without a Rigidbody.
  const struct {
    Ref<GameObject> object;
    glm::vec3 to;
  } moves[] = {{walker, {10.0f, 0.0f, 4.0f}},
               {paused, {-10.0f, 0.0f, 34.0f}},
               {pillar, {10.0f, 0.0f, -34.0f}}};
  for (const auto& move : moves) move.object->transform().setPosition(move.to);
  host->runFor(0.2);

  for (const auto& move : moves) {
    SCOPED_TRACE(move.object->name());
    expectNear(at(move.object), move.to, 1e-4f, "stays where it was put");
    // A ray towards the new place strikes the body there.
    const glm::vec3 from = move.to + glm::vec3(0.0f, 1.0f, -3.0f);
    // The ray starts 3 units before the centre and meets the sphere of radius 0.5 after 2.5. It
    // runs 1 unit above the centre and still meets the full radius, because a sphere's outline
    // does not narrow with height.
    const auto hit = world.raycast(from, {0.0f, 0.0f, 1.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), move.object->name());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  }
}

TEST_F(PhysicsWorldTest, AColliderStandsWhereItsParentsTurnAndScalePutIt) {
  Ref<GameObject> platform = make("Platform");
  platform->transform().setPosition({10.0f, 0.0f, 0.0f});
  platform->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  platform->transform().setLocalScale({2.0f, 2.0f, 2.0f});
  // A 4 x 1 rail along its object's x axis, which the parent turns onto -z.
  Ref<GameObject> rail = make("Rail", platform.tryGet());
  // The parent's scale doubles the offset of 1 and its quarter turn points it along -z, which puts
  // the rail at (10, 0, -2).
  rail->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  rail->addComponent<kit::BoxCollider>()->size = {4.0f, 2.0f, 1.0f};
  host->tick();
  host->tick();

  const glm::vec3 middle = at(rail);
  expectNear(middle, {10.0f, 0.0f, -2.0f}, 1e-4f, "the engine's own placement");
  struct Case {
    glm::vec3 offset;
    bool inside;
  };
  // The rail's length now lies along z and is still 4, so the point 1.8 from the middle is inside
  // and the one at 2.2 is not. The parent's scale moves the collider's place but does not stretch
  // its size. The point 1.8 along x is outside because that is now the short side.
  const Case cases[] = {{{0.0f, 0.0f, 0.0f}, true},
                        {{0.0f, 0.0f, 1.8f}, true},
                        {{0.0f, 0.0f, -1.8f}, true},
                        {{1.8f, 0.0f, 0.0f}, false},
                        {{0.0f, 0.0f, 2.2f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.z);
    EXPECT_EQ(world.overlapPoint(middle + c.offset).size(), c.inside ? 1u : 0u);
  }
}

TEST_F(PhysicsWorldTest, ARigidbodyCarriesTheCollidersOfItsChildrenOnOneBody) {
  Ref<GameObject> tank = ball("Tank", {0.0f, 0.0f, 0.0f});
  body(*tank, {2.0f, 0.0f, 0.0f});
  ball("Hull", {0.0f, 0.0f, 1.0f}, 0.5f, tank.tryGet());

  host->runFor(1.0);

  // The hull has no Rigidbody of its own, so it joins the tank's body instead of standing as an
  // obstacle beside it.
  EXPECT_EQ(world.bodyCount(), 1u);
  expectNear(at(tank), {2.0f, 0.0f, 0.0f}, 2e-3f, "the body's object");
  // The ray runs down the line x = 2, where the hull is only if it moved with the tank. Its centre
  // is then at z = 1, so the near side is at 1.5. The hit names the child that owns the collider,
  // not the object with the Rigidbody.
  const auto hit = world.raycast({2.0f, 1.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, 10.0f);
  ASSERT_EQ(struckName(hit), "Hull");
  EXPECT_NEAR(hit->point.z, 1.5f, 2e-3f);
}

TEST_F(PhysicsWorldTest, ARigidbodyAddedDuringPlayTurnsAnObstacleIntoAMovingBody) {
  Ref<GameObject> crate = ball("Crate", {0.0f, 0.0f, 0.0f});
  host->runFor(0.2);
  body(*crate, {3.0f, 0.0f, 0.0f});

  host->runFor(1.0);

  expectNear(at(crate), {3.0f, 0.0f, 0.0f}, 2e-3f, "after the Rigidbody came");
  // The moving body takes the place of the obstacle's one. A second body would mean that the old
  // one was left behind at the start.
  EXPECT_EQ(world.bodyCount(), 1u);
}

// An engine of its own, without the fixture's world: one engine runs at a time.
TEST(PhysicsWorldInstallTest, OfFindsTheInstalledWorldWhichMirrorsCollidersMadeBeforeIt) {
  engine::Engine early;
  // Asking for the world of an engine that has none throws; it neither makes one nor returns
  // something empty.
  EXPECT_THROW(kit::PhysicsWorld::of(early), std::logic_error);
  Ref<GameObject> wall = early.createObject("Wall");
  wall->transform().setPosition({5.0f, 0.0f, 0.0f});
  wall->addComponent<kit::BoxCollider>();

  kit::PhysicsWorld& late = kit::PhysicsWorld::install(early);
  EXPECT_EQ(&kit::PhysicsWorld::of(early), &late);
  EXPECT_EQ(early.physicsSystem(), &late);
  early.tick();
  early.tick();

  const auto hit = late.raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Wall");
}

// Everything stands in a row along the x axis: shooter at 0, its muzzle at 1, a trigger at 3, a
// low crate at 6, the target at 10 and a tall wall at 20. A ray's height and the object it ignores
// then decide which of them it strikes first. The target and the wall are kept as members so that
// a test can hide or destroy them.
class PhysicsRayTest : public PhysicsWorldTest {
 protected:
  PhysicsRayTest() {
    shooter = ball("Shooter", {0.0f, 0.0f, 0.0f});
    ball("Muzzle", {1.0f, 0.0f, 0.0f}, 0.2f, shooter.tryGet());
    ball("Pickup", {3.0f, 0.0f, 0.0f})->getComponent<kit::SphereCollider>()->isTrigger = true;
    // The cases treat a box as rising from its object's position by its full height: this one, 0.5
    // high, is struck at 0.45 and passed over at 1, and the wall, 4 high, is struck at 3.
    box("Crate", {6.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 1.0f});
    target = ball("Target", {10.0f, 0.0f, 0.0f});
    wall = box("Wall", {20.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 10.0f});
    host->tick();
    host->tick();
  }

  Ref<GameObject> shooter;
  Ref<GameObject> target;
  Ref<GameObject> wall;
};

TEST_F(PhysicsRayTest, ARayStrikesTheNearestSolidColliderWithinItsHeight) {
  struct Case {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool ignoreShooter;
    const char* struck;  // "nothing" for a miss
    glm::vec3 point;
    float distance;
  };
  // The slanted ray drops 1 for every 10 along x. At the crate's face, 5.5 away, it has dropped
  // 0.55 to a height of 0.45, and its length is 5.5 * sqrt(1 + 0.1 * 0.1). Distances are therefore
  // measured along the ray and not on the plane.
  const float slanted = 5.5f * std::sqrt(1.01f);
  // The limit of 9 falls short of the target's near side at 9.5. A direction without any part on
  // the plane, whether zero or straight down, strikes nothing, even with the target right below.
  const Case cases[] = {
      {"chest high: over the trigger and the low crate",
       {0.0f, 1.0f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       50.0f,
       true,
       "Target",
       {9.5f, 1.0f, 0.0f},
       9.5f},
      {"the direction need not be normalised",
       {0.0f, 1.0f, 0.0f},
       {4.0f, 0.0f, 0.0f},
       50.0f,
       true,
       "Target",
       {9.5f, 1.0f, 0.0f},
       9.5f},
      {"knee high: the crate",
       {0.0f, 0.25f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       50.0f,
       true,
       "Crate",
       {5.5f, 0.25f, 0.0f},
       5.5f},
      {"over the target's head: the tall wall",
       {0.0f, 3.0f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       50.0f,
       true,
       "Wall",
       {19.5f, 3.0f, 0.0f},
       19.5f},
      {"descending onto the crate",
       {0.0f, 1.0f, 0.0f},
       {10.0f, -1.0f, 0.0f},
       50.0f,
       true,
       "Crate",
       {5.5f, 0.45f, 0.0f},
       slanted},
      {"the shooter's own muzzle when nothing is ignored",
       {0.0f, 1.0f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       50.0f,
       false,
       "Muzzle",
       {0.8f, 1.0f, 0.0f},
       0.8f},
      {"out of reach", {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 9.0f, true, "nothing", {}, 0.0f},
      {"nothing behind", {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 50.0f, true, "nothing", {}, 0.0f},
      {"no direction", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 50.0f, true, "nothing", {}, 0.0f},
      {"straight down onto the target",
       {10.0f, 5.0f, 0.0f},
       {0.0f, -1.0f, 0.0f},
       50.0f,
       true,
       "nothing",
       {},
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ignoring the shooter also ignores the colliders of its children, or the muzzle would be
    // struck at 1 - 0.2 = 0.8. With nothing ignored the answer is that muzzle and not the shooter,
    // whose own outline holds the ray's origin.
    const auto hit = world.raycast(c.origin, c.direction, c.maxDistance,
                                   c.ignoreShooter ? shooter.tryGet() : nullptr);
    ASSERT_EQ(struckName(hit), c.struck);
    if (!hit) continue;
    expectNear(hit->point, c.point, 1e-3f, "point");
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Each hit in the table is on a side facing -x, and the normal stays level even for the
    // descending ray.
    expectNear(hit->normal, {-1.0f, 0.0f, 0.0f}, 1e-3f, "normal");
  }
}

TEST_F(PhysicsRayTest, HiddenAndDestroyedCollidersAreNotStruckEvenBeforeTheNextStep) {
  const glm::vec3 from{0.0f, 1.0f, 0.0f};
  const glm::vec3 along{1.0f, 0.0f, 0.0f};
  const std::size_t bodies = world.bodyCount();

  target->setActive(false);
  // No frame has run since the target was hidden, so the query itself must leave out a collider
  // whose body the world may still hold.
  EXPECT_EQ(struckName(world.raycast(from, along, 50.0f, shooter.tryGet())), "Wall");
  host->destroyImmediate(*wall);
  EXPECT_EQ(struckName(world.raycast(from, along, 50.0f, shooter.tryGet())), "nothing");

  host->tick();
  host->tick();
  // Once frames have run, the bodies of the hidden target and the destroyed wall are both gone.
  // Showing the target again brings back one of the two.
  EXPECT_EQ(world.bodyCount(), bodies - 2);
  target->setActive(true);
  host->tick();
  host->tick();
  EXPECT_EQ(world.bodyCount(), bodies - 1);
  EXPECT_EQ(struckName(world.raycast(from, along, 50.0f, shooter.tryGet())), "Target");
}

TEST_F(PhysicsWorldTest, APointQueryFindsEveryColliderWhoseOutlineHoldsThePoint) {
  // A 4 x 1 box turned by 30 degrees: its long side runs along (cos 30, -sin 30) in (x, z).
  box("Beam", {0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 1.0f}, 30.0f);
  // Centres sit off the object, turned with it.
  ball("Lamp", {20.0f, 0.0f, 0.0f})->getComponent<kit::SphereCollider>()->center = {1.0f, 0.0f,
                                                                                    0.0f};
  Ref<GameObject> turned = ball("Turned", {40.0f, 0.0f, 0.0f});
  // The quarter turn carries the centre from +x to -z, so the sphere lies around (40, -1) and the
  // point (41, 0) is outside it.
  turned->getComponent<kit::SphereCollider>()->center = {1.0f, 0.0f, 0.0f};
  turned->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  Ref<GameObject> zone = ball("Zone", {60.0f, 0.0f, 0.0f}, 2.0f);
  zone->getComponent<kit::SphereCollider>()->isTrigger = true;
  host->tick();
  host->tick();

  struct Case {
    glm::vec3 point;
    std::vector<std::string> names;
  };
  // For the beam, (1.55, -0.9) lies 1.79 along its length and almost on its middle line, so it is
  // inside. Its mirror image at z = 0.9 is 1.55 off that line, where only 0.5 is allowed, which
  // catches a turn in the wrong direction. The zone's point is 50 units up and still counts: the
  // query ignores height, includes triggers, and 1.41 from the centre is within the radius of 2.
  const Case cases[] = {
      {{1.55f, 0.0f, -0.9f}, {"Beam"}}, {{1.55f, 0.0f, 0.9f}, {}},
      {{0.0f, 0.0f, 1.2f}, {}},         {{21.0f, 0.0f, 0.0f}, {"Lamp"}},
      {{20.0f, 0.0f, 0.0f}, {}},        {{40.0f, 0.0f, -1.0f}, {"Turned"}},
      {{41.0f, 0.0f, 0.0f}, {}},        {{61.0f, 50.0f, 1.0f}, {"Zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.point.x << ", " << c.point.z);
    std::vector<std::string> names;
    for (const auto& collider : world.overlapPoint(c.point)) names.push_back(collider->name());
    // Comparing the whole list also catches extra colliders and a collider that is listed twice.
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
