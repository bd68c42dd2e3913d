#include "platform/engine/AsyncLoad.h"

#include "platform/engine/TimedRoutine.h"

namespace engine {

WaitUntil untilDone(AsyncLoad load) {
  return WaitUntil{[load] { return load.isDone(); }};
}

}  // namespace engine
