// Hands work from any thread to the main thread. `post` may be called from any
// thread at any time; the engine runs the posted work on the main thread at
// the start of each frame, in the order it was posted, each piece inside the
// host's error boundary. Work posted while the queue is being run waits for
// the next frame. Work still queued when the dispatcher is destroyed or
// closed is dropped. Threads hold it by shared pointer, so it may outlive the
// engine: the engine closes it when it goes, which drops what is queued and
// everything posted later (work often holds whoever posted it, and whoever
// posted often holds the dispatcher: closing breaks that circle).
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  using Work = std::function<void()>;

  void post(Work work);

  // Main thread: runs what was posted before this call. `runner` calls each
  // piece (the engine passes its error boundary). Returns how many ran.
  std::size_t runPending(const std::function<void(const Work&)>& runner);

  std::size_t pendingCount() const;

  // Drops what is queued; later posts are dropped at once. Any thread.
  void close();
  bool isClosed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Work> queue_;
  bool closed_ = false;
};

}  // namespace engine
