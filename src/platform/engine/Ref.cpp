#include "platform/engine/Ref.h"

namespace engine {

namespace {
CloneContext* activeContext = nullptr;
}

CloneContext* CloneContext::active() {
  return activeContext;
}
void CloneContext::setActive(CloneContext* context) {
  activeContext = context;
}

}  // namespace engine
