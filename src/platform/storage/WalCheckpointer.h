// Folds a save file's write-ahead log back into the file, on a thread of its
// own, so that the thread writing the store never waits for the disk.
//
// The store's connection commits each write by appending it to the log
// (`<file>-wal`) without syncing it: the write is in the system's file cache
// when `setInt` returns, which a killed process cannot undo. Copying the log
// into the file (a checkpoint) is the part that syncs, twice; this object
// does it with a connection of its own, on its own thread, whenever the log
// has grown to `logFrames` pages, and leaves the writer's connection free to
// go on appending meanwhile (a passive checkpoint takes none of the locks a
// writer needs). Once the whole log has been copied, the next write starts
// it again from the top instead of letting it grow.
//
// `committed` is the only call made from the writing thread: it takes a
// mutex the checkpoint never holds while it works, and wakes the thread.
// A checkpoint that fails (a full disk, another connection checkpointing)
// is simply tried again after the next commit; the log keeps every write
// meanwhile.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WalCheckpointer {
 public:
  // Starts the thread; `vfs` is the SQLite file system the writer's
  // connection uses (empty: the default one).
  WalCheckpointer(std::filesystem::path path, std::string vfs, int logFrames);
  // Stops the thread after the checkpoint it may be running.
  ~WalCheckpointer();

  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;
  WalCheckpointer(WalCheckpointer&&) = delete;
  WalCheckpointer& operator=(WalCheckpointer&&) = delete;

  // A commit left the log `frames` pages long: wakes the thread when that
  // is long enough. Never waits for the disk.
  void committed(int frames);
  // Asks for a checkpoint now, whatever the log's length.
  void requestCheckpoint();

  // Checkpoints that copied the whole log as it was when they began, so far.
  std::size_t completed() const;

 private:
  void run();

  std::filesystem::path path_;
  std::string vfs_;
  int logFrames_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;  // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  std::atomic<std::size_t> completed_{0};
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace engine
