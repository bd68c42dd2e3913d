#include "platform/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

WalCheckpointer::WalCheckpointer(std::filesystem::path path, std::string vfs, int logFrames)
    : path_(std::move(path)),
      vfs_(std::move(vfs)),
      logFrames_(logFrames),
      thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::committed(int frames) {
  if (frames < logFrames_) return;
  requestCheckpoint();
}

void WalCheckpointer::requestCheckpoint() {
  {
    const std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

std::size_t WalCheckpointer::completed() const {
  return completed_.load(std::memory_order_acquire);
}

void WalCheckpointer::run() {
  // Opened on this thread and used only here. It never creates the file:
  // the writer's connection has made it before this thread starts.
  sqlite3* db = nullptr;
  const int openRc =
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      vfs_.empty() ? nullptr : vfs_.c_str());
  bool usable = openRc == SQLITE_OK;
  if (usable) {
    // The same journal settings as the writer's connection; the read opens
    // the log, without which a checkpoint on this connection does nothing.
    usable = sqlite3_exec(db,
                          "PRAGMA synchronous = NORMAL; PRAGMA journal_mode = WAL; "
                          "SELECT count(*) FROM sqlite_master",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) break;
      requested_ = false;
    }
    if (!usable) continue;
    int logged = 0;
    int copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc == SQLITE_OK && logged >= 0 && copied == logged) {
      completed_.fetch_add(1, std::memory_order_acq_rel);
    }
  }
  sqlite3_close_v2(db);
}

}  // namespace engine
