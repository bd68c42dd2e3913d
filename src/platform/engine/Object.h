// Base of everything the host owns and game code refers to: scene objects and
// their components.
//
// Each object carries a liveness token shared with every `Ref` to it. The
// host clears the token the moment the object is destroyed, so every
// reference reports the object absent at once, while the memory itself is
// only released at the end of the frame, when no game code is running.
// The token also carries the object's `ObjectId`, so a Ref still knows which
// object it was set to after that object's memory went to a newer one.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/ObjectId.h"

namespace engine {

struct Liveness {
  bool alive = true;
  ObjectId id = ObjectId::next();  // of the object this token belongs to
};

class Object {
 public:
  virtual ~Object() = default;

  // False once the host has destroyed the object.
  bool isAlive() const { return liveness_->alive; }

  // The host's text form, e.g. "Enemy (GameObject)" or "Enemy (GameManager)".
  virtual std::string textForm() const = 0;

  // Who this object is; never shared with another object, even one built
  // later at the same address.
  ObjectId id() const noexcept { return liveness_->id; }

  const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

 protected:
  Object() = default;
  // A copy is a new object with a liveness of its own.
  Object(const Object&) : liveness_(std::make_shared<Liveness>()) {}
  Object& operator=(const Object&) = delete;

  void markDestroyed() { liveness_->alive = false; }

 private:
  std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
};

}  // namespace engine
