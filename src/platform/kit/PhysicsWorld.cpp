#include "platform/kit/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"  // for install and of only
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kit/BoxCollider.h"
#include "platform/kit/Rigidbody.h"
#include "platform/kit/SphereCollider.h"

namespace kit {

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Smallest radius or half extent a shape gets, so a zero-sized collider
// still has a (tiny) area instead of a broken Box2D shape.
constexpr float kMinExtent = 0.001f;
// A transform further than this from where the physics last put its body was
// moved by game code (a teleport) and the body is moved along.
constexpr float kMoveEpsilon = 1e-4f;
constexpr float kTurnEpsilon = 1e-5f;
constexpr float kMinMass = 0.001f;

enum class ShapeKind { Sphere, Box };

// Where an object stands on the ground plane: Box2D x = world x, Box2D y =
// world z. The Box2D angle of an object turned by `yaw` is -yaw, so that its
// local x axis (right) lands on (cos yaw, -sin yaw) in (x, z) as the
// transform has it.
struct PlanePlacement {
  b2Transform xf;
  float height = 0.0f;
  const engine::Transform* parent = nullptr;  // the object's parent, found on the way
};

// The same sums as the transform's world matrix, without building matrices:
// this runs for every collider at every step.
PlanePlacement placementOf(const engine::Transform& transform) {
  glm::vec3 position = transform.localPosition();
  glm::vec3 forward = transform.localRotation() * glm::vec3(0.0f, 0.0f, transform.localScale().z);
  const engine::Transform* parent = transform.parent();
  for (const engine::Transform* up = parent; up != nullptr; up = up->parent()) {
    position = up->localRotation() * (up->localScale() * position) + up->localPosition();
    forward = up->localRotation() * (up->localScale() * forward);
  }
  PlanePlacement placement;
  placement.xf.p.Set(position.x, position.z);
  placement.xf.q.SetIdentity();
  const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  if (flat > 1e-6f) {
    placement.xf.q.s = -forward.x / flat;
    placement.xf.q.c = forward.z / flat;
  }
  placement.height = position.y;
  placement.parent = parent;
  return placement;
}

bool sameTurn(const b2Rot& a, const b2Rot& b) {
  return std::abs(a.s - b.s) <= kTurnEpsilon && std::abs(a.c - b.c) <= kTurnEpsilon;
}

bool samePlace(const b2Vec2& a, const b2Vec2& b) {
  return std::abs(a.x - b.x) <= kMoveEpsilon && std::abs(a.y - b.y) <= kMoveEpsilon;
}

// A fixture's shape as it was (or is to be) built, in its body's frame.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Sphere;
  b2Vec2 extent{0.0f, 0.0f};  // radius in x for spheres; half sizes for boxes
  b2Vec2 offset{0.0f, 0.0f};
  float angle = 0.0f;
  bool trigger = false;

  // Offsets and angles of colliders on child objects are worked out again
  // every step, so they are compared with a little slack.
  bool matches(const ShapeDesc& other) const {
    return kind == other.kind && trigger == other.trigger && extent == other.extent &&
           samePlace(offset, other.offset) &&
           (angle == other.angle ||
            std::abs(std::remainder(angle - other.angle, 2.0f * b2_pi)) <= kTurnEpsilon);
  }
};

struct Body;

// One known collider: its fixture while it is mirrored, and the body it
// hangs on (its own static body, or its Rigidbody's).
struct Entry {
  engine::Ref<engine::Collider> collider;
  const engine::Liveness* key = nullptr;
  ShapeKind kind = ShapeKind::Sphere;
  std::uint64_t serial = 0;  // creation order; never reused
  std::size_t index = 0;     // place in Impl::entries

  Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  ShapeDesc built;

  // Which Rigidbody (if any) owns the collider; looked up again when a
  // Rigidbody was added somewhere, the owner died or the parent changed.
  bool resolved = false;
  std::uint64_t resolvedGeneration = 0;
  const engine::Transform* resolvedParent = nullptr;
  engine::Ref<Rigidbody> rigidbody;

  // Valid only while `collider` exists.
  const SphereCollider& sphere() const { return static_cast<const SphereCollider&>(*collider); }
  const BoxCollider& box() const { return static_cast<const BoxCollider&>(*collider); }
  glm::vec3 center() const { return kind == ShapeKind::Sphere ? sphere().center : box().center; }
  float reach() const { return kind == ShapeKind::Sphere ? sphere().height : box().size.y; }
};

// A Box2D body and the object whose transform it follows (or moves).
struct Body {
  b2Body* body = nullptr;
  const engine::Liveness* key = nullptr;  // of the Rigidbody, or of the static collider
  engine::Ref<Rigidbody> rigidbody;       // unset for a static collider's body
  engine::Ref<engine::GameObject> owner;
  engine::ObjectId ownerId;  // of `owner` while it existed at the body's making, to compare only
  std::size_t index = 0;     // place in Impl::bodies
  int fixtures = 0;
  std::uint64_t stamp = 0;  // the step that last placed it
  // Kept here so that an unchanged body is checked without touching Box2D.
  b2BodyType type = b2_staticBody;
  b2Vec2 placed{0.0f, 0.0f};
  b2Rot turned;
  bool massDirty = true;
  float appliedMass = -1.0f;
};

struct Pair {
  std::uint64_t trigger = 0;
  std::uint64_t other = 0;
  const Entry* triggerEntry = nullptr;
  const Entry* otherEntry = nullptr;

  bool operator<(const Pair& b) const {
    return trigger != b.trigger ? trigger < b.trigger : other < b.other;
  }
  bool samePair(const Pair& b) const { return trigger == b.trigger && other == b.other; }
};

struct Delivery {
  engine::Ref<engine::GameObject> trigger;
  engine::Ref<engine::Collider> other;
};

Entry& entryOf(b2Fixture& fixture) {
  return *reinterpret_cast<Entry*>(fixture.GetUserData().pointer);
}

bool isLive(const Entry& entry) {
  const engine::Collider* collider = entry.collider.tryGet();
  return collider != nullptr && collider->isActiveAndEnabled();
}

// Collects the fixtures that overlap one trigger.
class TriggerProbe final : public b2QueryCallback {
 public:
  TriggerProbe(const Entry& trigger, std::vector<Pair>& out) : trigger_(trigger), out_(out) {}

  bool ReportFixture(b2Fixture* fixture) override {
    if (fixture == trigger_.fixture) return true;
    const Entry& other = entryOf(*fixture);
    const b2Body* a = trigger_.fixture->GetBody();
    const b2Body* b = fixture->GetBody();
    // A body does not enter itself, and two things that nothing moves (no
    // Rigidbody on either) never enter each other.
    if (a == b) return true;
    if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return true;
    if (!b2TestOverlap(trigger_.fixture->GetShape(), 0, fixture->GetShape(), 0, a->GetTransform(),
                       b->GetTransform())) {
      return true;
    }
    out_.push_back(Pair{trigger_.serial, other.serial, &trigger_, &other});
    return true;
  }

 private:
  const Entry& trigger_;
  std::vector<Pair>& out_;
};

// The nearest solid fixture along a ray whose height at the hit lies within
// the collider's height.
class RayProbe final : public b2RayCastCallback {
 public:
  RayProbe(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
           const engine::GameObject* ignore, const PhysicsWorld::PassThrough& passThrough)
      : origin_(origin),
        direction_(direction),
        maxDistance_(maxDistance),
        ignore_(ignore),
        passThrough_(passThrough) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& normal,
                      float fraction) override {
    if (fixture->IsSensor() || fraction >= fraction_) return -1.0f;
    const Entry& entry = entryOf(*fixture);
    if (!isLive(entry)) return -1.0f;
    const engine::GameObject& object = entry.collider->gameObject();
    if (ignore_ != nullptr && (&object == ignore_ || object.isChildOf(*ignore_))) return -1.0f;
    if (passThrough_ && passThrough_(object)) return -1.0f;
    const float distance = fraction * maxDistance_;
    const float y = origin_.y + direction_.y * distance;
    const float bottom = object.transform().position().y + entry.center().y;
    if (y < bottom || y > bottom + entry.reach()) return -1.0f;
    fraction_ = fraction;
    normal_ = normal;
    struck_ = &entry;
    return fraction;
  }

  std::optional<RaycastHit> result() const {
    if (struck_ == nullptr) return std::nullopt;
    RaycastHit hit;
    hit.distance = fraction_ * maxDistance_;
    hit.point = origin_ + direction_ * hit.distance;
    hit.normal = glm::vec3(normal_.x, 0.0f, normal_.y);
    hit.collider = struck_->collider;
    return hit;
  }

 private:
  glm::vec3 origin_;
  glm::vec3 direction_;
  float maxDistance_;
  const engine::GameObject* ignore_;
  const PhysicsWorld::PassThrough& passThrough_;
  float fraction_ = 2.0f;
  b2Vec2 normal_{0.0f, 0.0f};
  const Entry* struck_ = nullptr;
};

class PointProbe final : public b2QueryCallback {
 public:
  PointProbe(const b2Vec2& point, std::vector<const Entry*>& out) : point_(point), out_(out) {}

  bool ReportFixture(b2Fixture* fixture) override {
    const Entry& entry = entryOf(*fixture);
    if (isLive(entry) && fixture->TestPoint(point_)) out_.push_back(&entry);
    return true;
  }

 private:
  b2Vec2 point_;
  std::vector<const Entry*>& out_;
};

}  // namespace

struct PhysicsWorld::Impl {
  Impl() : world(b2Vec2(0.0f, 0.0f)) { world.SetAllowSleeping(false); }

  void step(float seconds, StepHost& host);
  void absorbNewColliders(const StepHost& host);
  void mirror();
  void mirrorEntry(Entry& entry);
  void resolveOwner(Entry& entry, const engine::GameObject& object,
                    const engine::Transform* parent) const;
  Body& bodyFor(const Entry& entry);
  void place(Body& body, const PlanePlacement& at);
  ShapeDesc shapeOf(const Entry& entry, const Body& body, const PlanePlacement& own) const;
  void build(Entry& entry, Body& body, const ShapeDesc& shape);
  void detach(Entry& entry);
  void removeEntry(Entry& entry);
  void settleMasses();
  void writeBack();
  void findEntries();

  b2World world;
  std::uint64_t stamp = 0;
  std::uint64_t nextSerial = 1;
  std::uint64_t rigidbodyGeneration = 1;
  bool scanned = false;

  std::vector<engine::Ref<engine::Collider>> adopted;  // since the last step
  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<const engine::Liveness*, Entry*> entryByKey;
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<const engine::Liveness*, Body*> bodyByKey;

  // Reused from step to step, so a steady step allocates nothing.
  std::vector<const Entry*> triggers;
  std::vector<Body*> moving;  // the bodies with a Rigidbody, placed in this step
  std::vector<Pair> overlaps;
  std::vector<Pair> previousOverlaps;
  std::vector<Delivery> deliveries;
};

void PhysicsWorld::Impl::absorbNewColliders(const StepHost& host) {
  if (!scanned) {
    // Colliders made before the world was installed never announced themselves.
    scanned = true;
    for (const auto& collider : host.colliders()) {
      adopted.push_back(collider);
    }
  }
  for (const auto& ref : adopted) {
    engine::Collider* collider = ref.tryGet();
    if (collider == nullptr) continue;
    const engine::Liveness* key = collider->liveness().get();
    if (entryByKey.contains(key)) continue;
    ShapeKind kind;
    if (dynamic_cast<const SphereCollider*>(collider) != nullptr) {
      kind = ShapeKind::Sphere;
    } else if (dynamic_cast<const BoxCollider*>(collider) != nullptr) {
      kind = ShapeKind::Box;
    } else {
      continue;  // a collider kind without a shape of ours
    }
    auto entry = std::make_unique<Entry>();
    entry->collider = ref;
    entry->key = key;
    entry->kind = kind;
    entry->serial = nextSerial++;
    entry->index = entries.size();
    entryByKey.emplace(key, entry.get());
    entries.push_back(std::move(entry));
  }
  adopted.clear();
}

void PhysicsWorld::Impl::resolveOwner(Entry& entry, const engine::GameObject& object,
                                      const engine::Transform* parent) const {
  entry.rigidbody = {};
  for (const engine::GameObject* node = &object; node != nullptr; node = node->parent().tryGet()) {
    if (engine::Ref<Rigidbody> found = node->getComponent<Rigidbody>()) {
      entry.rigidbody = found;
      break;
    }
  }
  entry.resolved = true;
  entry.resolvedGeneration = rigidbodyGeneration;
  entry.resolvedParent = parent;
}

Body& PhysicsWorld::Impl::bodyFor(const Entry& entry) {
  const Rigidbody* rigidbody = entry.rigidbody.tryGet();
  const engine::Liveness* key = rigidbody ? rigidbody->liveness().get() : entry.key;
  if (entry.body != nullptr && entry.body->key == key) return *entry.body;
  if (auto found = bodyByKey.find(key); found != bodyByKey.end()) return *found->second;

  auto body = std::make_unique<Body>();
  body->key = key;
  body->rigidbody = entry.rigidbody;
  body->owner = rigidbody ? engine::Ref<engine::GameObject>(rigidbody->gameObject())
                          : engine::Ref<engine::GameObject>(entry.collider->gameObject());
  body->ownerId = body->owner.exists() ? body->owner.identity() : engine::ObjectId();
  const PlanePlacement at = placementOf(body->owner->transform());
  b2BodyDef def;
  def.type = rigidbody == nullptr       ? b2_staticBody
             : rigidbody->isKinematic() ? b2_kinematicBody
                                        : b2_dynamicBody;
  body->type = def.type;
  body->turned = at.xf.q;
  def.position = at.xf.p;
  def.angle = at.xf.q.GetAngle();
  // Characters turn by their own transforms, never from being bumped.
  def.fixedRotation = true;
  def.allowSleep = false;
  body->body = world.CreateBody(&def);
  body->placed = at.xf.p;
  body->index = bodies.size();
  Body& made = *body;
  bodyByKey.emplace(key, body.get());
  bodies.push_back(std::move(body));
  return made;
}

// Once per step per body: the body's kind follows its Rigidbody's kinematic
// flag; a body follows its transform wherever the physics did not put it
// (statics and kinematics always, dynamics after a teleport or a turn); a
// dynamic body takes its Rigidbody's velocity and damping.
void PhysicsWorld::Impl::place(Body& body, const PlanePlacement& at) {
  if (body.stamp == stamp) return;
  body.stamp = stamp;
  b2Body& b = *body.body;
  const Rigidbody* rigidbody = body.rigidbody.tryGet();
  const b2BodyType wanted = rigidbody == nullptr       ? b2_staticBody
                            : rigidbody->isKinematic() ? b2_kinematicBody
                                                       : b2_dynamicBody;
  if (body.type != wanted) {
    b.SetType(wanted);
    body.type = wanted;
    body.massDirty = true;
  }
  if (!samePlace(at.xf.p, body.placed)) {
    b.SetTransform(at.xf.p, at.xf.q.GetAngle());
    body.placed = at.xf.p;
    body.turned = at.xf.q;
  } else if (!sameTurn(at.xf.q, body.turned)) {
    b.SetTransform(b.GetPosition(), at.xf.q.GetAngle());
    body.turned = at.xf.q;
  }
  if (wanted != b2_staticBody) moving.push_back(&body);
  if (wanted == b2_dynamicBody) {
    const glm::vec3 velocity = rigidbody->velocity();
    b.SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
    b.SetLinearDamping(std::max(rigidbody->linearDamping, 0.0f));
  } else if (wanted == b2_kinematicBody) {
    b.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  }
}

ShapeDesc PhysicsWorld::Impl::shapeOf(const Entry& entry, const Body& body,
                                      const PlanePlacement& own) const {
  const engine::Collider& collider = *entry.collider;
  const glm::vec3 center = entry.center();
  // The collider's own frame inside its body's frame: the identity when the
  // collider sits on the body's object, otherwise its relative placement.
  ShapeDesc shape;
  shape.kind = entry.kind;
  shape.trigger = collider.isTrigger;
  shape.offset.Set(center.x, center.z);
  if (collider.gameObject().id() != body.ownerId) {
    const b2Transform local = b2MulT(body.body->GetTransform(), own.xf);
    shape.offset = b2Mul(local, shape.offset);
    shape.angle = local.q.GetAngle();
  }
  if (entry.kind == ShapeKind::Sphere) {
    shape.extent = b2Vec2(std::max(entry.sphere().radius, kMinExtent), 0.0f);
  } else {
    const glm::vec3 size = entry.box().size;
    shape.extent = b2Vec2(std::max(size.x * 0.5f, kMinExtent), std::max(size.z * 0.5f, kMinExtent));
  }
  return shape;
}

void PhysicsWorld::Impl::build(Entry& entry, Body& body, const ShapeDesc& shape) {
  if (entry.fixture != nullptr) {
    entry.body->body->DestroyFixture(entry.fixture);
    entry.fixture = nullptr;
  } else {
    ++body.fixtures;
  }
  entry.body = &body;
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (shape.kind == ShapeKind::Sphere) {
    circle.m_radius = shape.extent.x;
    circle.m_p = shape.offset;
    def.shape = &circle;
  } else {
    box.SetAsBox(shape.extent.x, shape.extent.y, shape.offset, shape.angle);
    def.shape = &box;
  }
  // No friction: characters slide along walls instead of sticking to them.
  def.friction = 0.0f;
  def.restitution = 0.0f;
  def.density = 0.0f;  // the Rigidbody's mass is set on the body as a whole
  def.isSensor = shape.trigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&entry);
  entry.fixture = body.body->CreateFixture(&def);
  entry.built = shape;
  body.massDirty = true;
}

void PhysicsWorld::Impl::detach(Entry& entry) {
  if (entry.fixture == nullptr) return;
  Body& body = *entry.body;
  body.body->DestroyFixture(entry.fixture);
  entry.fixture = nullptr;
  entry.body = nullptr;
  body.massDirty = true;
  if (--body.fixtures > 0) return;
  world.DestroyBody(body.body);
  bodyByKey.erase(body.key);
  std::erase(moving, &body);
  const std::size_t at = body.index;
  if (at + 1 != bodies.size()) {
    bodies[at] = std::move(bodies.back());
    bodies[at]->index = at;
  }
  bodies.pop_back();
}

void PhysicsWorld::Impl::removeEntry(Entry& entry) {
  detach(entry);
  entryByKey.erase(entry.key);
  const std::size_t at = entry.index;
  if (at + 1 != entries.size()) {
    entries[at] = std::move(entries.back());
    entries[at]->index = at;
  }
  entries.pop_back();
}

void PhysicsWorld::Impl::mirrorEntry(Entry& entry) {
  const engine::Collider& collider = *entry.collider;
  const engine::GameObject& object = collider.gameObject();
  if (!collider.enabled() || !object.activeInHierarchy()) {
    detach(entry);
    return;
  }
  const PlanePlacement own = placementOf(collider.transform());
  if (!entry.resolved || entry.resolvedGeneration != rigidbodyGeneration ||
      entry.resolvedParent != own.parent ||
      (entry.rigidbody.isSet() && !entry.rigidbody.exists())) {
    resolveOwner(entry, object, own.parent);
  }
  Body& body = bodyFor(entry);
  if (entry.body != nullptr && entry.body != &body) detach(entry);
  if (body.stamp != stamp) {
    place(body, body.ownerId == object.id() ? own : placementOf(body.owner->transform()));
  }
  const ShapeDesc shape = shapeOf(entry, body, own);
  if (entry.fixture == nullptr || !shape.matches(entry.built)) build(entry, body, shape);
  if (shape.trigger) triggers.push_back(&entry);
}

void PhysicsWorld::Impl::mirror() {
  triggers.clear();
  moving.clear();
  for (std::size_t i = 0; i < entries.size();) {
    Entry& entry = *entries[i];
    if (!entry.collider.exists()) {
      removeEntry(entry);  // the last entry moved into place i
      continue;
    }
    mirrorEntry(entry);
    ++i;
  }
}

void PhysicsWorld::Impl::settleMasses() {
  for (Body* body : moving) {
    if (body->type != b2_dynamicBody) continue;
    const float mass = std::max(body->rigidbody->mass, kMinMass);
    if (!body->massDirty && body->appliedMass == mass) continue;
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = 0.0f;
    body->body->SetMassData(&data);
    body->appliedMass = mass;
    body->massDirty = false;
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (Body* body : moving) {
    if (body->type != b2_dynamicBody) continue;
    const b2Body& b = *body->body;
    const b2Vec2 at = b.GetPosition();
    const b2Vec2 v = b.GetLinearVelocity();
    engine::Transform& transform = body->owner->transform();
    const glm::vec3 old = transform.position();
    transform.setPosition(glm::vec3(at.x, old.y, at.y));
    body->placed = at;
    Rigidbody& rigidbody = *body->rigidbody;
    rigidbody.setVelocity(glm::vec3(v.x, rigidbody.velocity().y, v.y));
  }
}

// Every trigger's overlaps now, against the last step's: each pair that is
// new has just been entered.
void PhysicsWorld::Impl::findEntries() {
  overlaps.clear();
  for (const Entry* trigger : triggers) {
    TriggerProbe probe(*trigger, overlaps);
    world.QueryAABB(&probe, trigger->fixture->GetAABB(0));
  }
  std::sort(overlaps.begin(), overlaps.end());
  deliveries.clear();
  auto before = previousOverlaps.begin();
  for (const Pair& pair : overlaps) {
    while (before != previousOverlaps.end() && *before < pair) ++before;
    if (before != previousOverlaps.end() && before->samePair(pair)) continue;
    deliveries.push_back(
        Delivery{engine::Ref<engine::GameObject>(pair.triggerEntry->collider->gameObject()),
                 pair.otherEntry->collider});
  }
  std::swap(overlaps, previousOverlaps);
}

void PhysicsWorld::Impl::step(float seconds, StepHost& host) {
  ++stamp;
  absorbNewColliders(host);
  mirror();
  settleMasses();
  world.Step(seconds, kVelocityIterations, kPositionIterations);
  writeBack();
  findEntries();
  // Game code runs from here on and may destroy anything, this world's
  // colliders included; each delivery checks both ends first.
  for (const Delivery& delivery : deliveries) {
    engine::GameObject* trigger = delivery.trigger.tryGet();
    engine::Collider* other = delivery.other.tryGet();
    if (trigger != nullptr && other != nullptr) host.deliverContact(*trigger, *other);
  }
  deliveries.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(engine::Engine& engine) {
  auto world = std::make_unique<PhysicsWorld>();
  PhysicsWorld& installed = *world;
  engine.setPhysicsSystem(std::move(world));
  return installed;
}

PhysicsWorld& PhysicsWorld::of(engine::Engine& engine) {
  auto* world = dynamic_cast<PhysicsWorld*>(engine.physicsSystem());
  if (world == nullptr) {
    throw std::logic_error("no physics world is installed in this engine");
  }
  return *world;
}

void PhysicsWorld::step(float seconds, StepHost& host) {
  impl_->step(seconds, host);
}

void PhysicsWorld::colliderAdded(engine::Collider& collider) {
  impl_->adopted.emplace_back(collider);
}

void PhysicsWorld::bodyAdded() {
  ++impl_->rigidbodyGeneration;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, const engine::GameObject* ignore,
                                                const PassThrough& passThrough) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const glm::vec3 unit = direction / length;
  // A ray straight up or down crosses no collider's outline on the plane.
  if (unit.x * unit.x + unit.z * unit.z < 1e-12f) return std::nullopt;
  const b2Vec2 from(origin.x, origin.z);
  const b2Vec2 to(origin.x + unit.x * maxDistance, origin.z + unit.z * maxDistance);
  if (!((to - from).LengthSquared() > 0.0f)) return std::nullopt;
  RayProbe probe(origin, unit, maxDistance, ignore, passThrough);
  impl_->world.RayCast(&probe, from, to);
  return probe.result();
}

std::vector<engine::Ref<engine::Collider>> PhysicsWorld::overlapPoint(
    const glm::vec3& point) const {
  const b2Vec2 at(point.x, point.z);
  std::vector<const Entry*> found;
  PointProbe probe(at, found);
  b2AABB box;
  box.lowerBound = at;
  box.upperBound = at;
  impl_->world.QueryAABB(&probe, box);
  std::sort(found.begin(), found.end(),
            [](const Entry* a, const Entry* b) { return a->serial < b->serial; });
  std::vector<engine::Ref<engine::Collider>> colliders;
  colliders.reserve(found.size());
  for (const Entry* entry : found) colliders.push_back(entry->collider);
  return colliders;
}

std::size_t PhysicsWorld::bodyCount() const {
  return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

}  // namespace kit
