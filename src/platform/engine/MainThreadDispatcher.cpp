#include "platform/engine/MainThreadDispatcher.h"

#include <iterator>
#include <utility>

namespace engine {

void MainThreadDispatcher::post(Work work) {
  if (!work) return;  // empty work would only fail later, on the main thread
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();  // what the work holds is released outside the lock
    return;
  }
  queue_.push_back(std::move(work));
}

void MainThreadDispatcher::close() {
  std::vector<Work> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
  }
  // `dropped` goes here, outside the lock: its captures may post again.
}

bool MainThreadDispatcher::isClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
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
    if (closed_) throw;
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
