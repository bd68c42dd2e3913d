#include "platform/engine/Ref.h"

namespace engine {

namespace {
// The copy of a hierarchy under way on this thread. Copies happen on the main
// thread only; a Ref copied or dropped on another thread (inside an SDK
// callback, say) must not reach the main thread's copy.
thread_local CloneContext* activeContext = nullptr;
}  // namespace

CloneContext* CloneContext::active() {
  return activeContext;
}
void CloneContext::setActive(CloneContext* context) {
  activeContext = context;
}

}  // namespace engine
