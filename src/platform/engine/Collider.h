// A physics volume on a scene object. A trigger volume does not block; when
// another collider enters it, the components of the trigger's object get
// `onContact` with that collider. The physics system decides when volumes
// meet and reports it through its step's `PhysicsSystem::StepHost`. Main
// thread only.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class Collider : public Component {
 public:
  bool isTrigger = false;
};

}  // namespace engine
