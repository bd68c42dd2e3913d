// Where a worker that has a thread of its own on the desktop does its work:
// on that thread, or on the main thread at the moments its work is due (the
// browser build, which has no threads; see MainThreadTasks).
#pragma once

namespace engine {

enum class WorkerMode { Thread, MainThread };

// The build's own: the main thread in the browser, a thread elsewhere.
constexpr WorkerMode DefaultWorkerMode() {
#ifdef __EMSCRIPTEN__
  return WorkerMode::MainThread;
#else
  return WorkerMode::Thread;
#endif
}

}  // namespace engine
