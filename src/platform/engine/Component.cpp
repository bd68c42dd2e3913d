/*
 * Links a component to its object and, through it, to the engine. The accessors and routine calls
 * go through gameObject(), which throws while detached; textForm, setEnabled and
 * isActiveAndEnabled test the pointer themselves, so they also work detached.
 */
#include "platform/engine/Component.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"

namespace engine {

// Only the enabled flag is carried over here; the owner pointer, lifecycle flags and routine count
// start from their defaults.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

GameObject& Component::gameObject() const {
  if (object_ == nullptr) {
    throw std::logic_error(typeName(typeid(*this)) + " is not attached to a scene object");
  }
  return *object_;
}

Component* Component::findOnObject(const std::type_info& type, std::size_t typeHash) const {
  return gameObject().findExact(type, typeHash);
}

Transform& Component::transform() const {
  return gameObject().transform();
}

Engine& Component::engine() const {
  return gameObject().engine();
}

const std::string& Component::name() const {
  return gameObject().name();
}

std::string Component::textForm() const {
  const std::string owner = object_ ? object_->name() : std::string("(detached)");
  return owner + " (" + typeName(typeid(*this)) + ")";
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first, so the engine sees the new value; a detached or destroyed component
  // just keeps the flag.
  if (object_ && isAlive()) engine().syncEnabled(*this);
}

bool Component::isActiveAndEnabled() const {
  return isAlive() && enabled_ && object_ && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(TimedRoutine routine) {
  return engine().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  engine().stopRoutine(id);
}

void Component::stopAllRoutines() {
  engine().stopRoutinesOf(*this);
}

}  // namespace engine
