#include "platform/engine/MainThreadDispatcher.h"

#include <iterator>
#include <utility>

namespace engine {

void MainThreadDispatcher::post(Work work) {
  if (!work) return;  // empty work would only fail later, on the main thread
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::runPending(const std::function<void(const Work&)>& runner) {
  std::vector<Work> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  std::size_t ran = 0;
  try {
    for (; ran < batch.size(); ++ran) runner(batch[ran]);
  } catch (...) {
    // The runner itself gave up: what it did not reach goes back to the front
    // of the queue, ahead of work posted meanwhile, so nothing is lost or
    // reordered.
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin() + ran + 1),
                  std::make_move_iterator(batch.end()));
    throw;
  }
  return ran;
}

std::size_t MainThreadDispatcher::pendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
