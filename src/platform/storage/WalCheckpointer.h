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
// writer needs). Once the whole log has been copied, this object starts the
// log again from the top with a commit of its own, which syncs the new log
// header on this thread: the writer's next commit then appends to a fresh
// log without syncing anything. Meanwhile a second connection of this
// thread (the guard) holds a read of the log, which keeps a commit of the
// writer from restarting the log itself (and syncing it): from the
// checkpoint's start until this object's restart holds the log, a writer's
// commit only appends. A commit that comes while the restart holds the log
// waits for its one sync, as for any other writer of the file. The restart
// is made only when this store's writer made the log's last commit (another
// store on the same file may have written since; then that store's
// checkpointer, or the next commit, restarts the log).
//
// `committed` is the only call made from the writing thread: it notes the
// log's length, takes a mutex the checkpoint never holds while it works
// (only when the log is long enough) and wakes the thread.
// A checkpoint that fails (a full disk, another connection checkpointing)
// is simply tried again after the next commit; the log keeps every write
// meanwhile.
//
// Main-thread mode (the browser build's, which has no threads): the
// connections are opened by the constructor, and a checkpoint asked for
// runs on the main thread at the start of the next frame (MainThreadTasks),
// between the writer's commits, exactly as the thread would run it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/WorkerMode.h"

struct sqlite3;

namespace engine {

class WalCheckpointer {
 public:
  // Starts the thread and waits until it has opened its connections to the
  // file; `vfs` is the SQLite file system the writer's connection uses
  // (empty: the default one).
  using Mode = WorkerMode;

  WalCheckpointer(std::filesystem::path path, std::string vfs, int logFrames,
                  Mode mode = DefaultWorkerMode());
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
  // Times this thread started the log again from its top, so far.
  std::size_t restarted() const;

 private:
  void run();
  // Opens (and closes) the connections of the thread that checkpoints.
  void open();
  void close();
  // One checkpoint, and the log's restart after it where it can.
  void checkpoint();
  // Main-thread mode, once a frame: the checkpoint asked for since the last.
  void checkpointIfRequested();
  // Starts the log again from its top once a checkpoint has copied all of
  // it (`copied` pages), on `db` (see the opening comment); returns whether
  // the log now holds that one commit. Ends the guard's read once it holds
  // the log; the caller ends it in every other case.
  bool restartLog(sqlite3* db, sqlite3* guard, int copied, const int& framesAfterCommit);

  std::filesystem::path path_;
  std::string vfs_;
  int logFrames_;
  const Mode mode_;
  std::uint64_t frameToken_ = 0;  // main-thread mode
  // The checkpointing connections (of the thread that opened them).
  sqlite3* db_ = nullptr;
  sqlite3* guard_ = nullptr;
  bool usable_ = false;
  int framesAfterCommit_ = 0;  // the length of the log after db_'s last commit
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable opened_;
  bool ready_ = false;      // guarded by mutex_: the thread's connections are open
  bool requested_ = false;  // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  std::atomic<std::size_t> completed_{0};
  std::atomic<std::size_t> restarted_{0};
  std::atomic<int> writerLogged_{-1};  // the log's length after the writer's last commit
  std::thread thread_;  // thread mode: started by the constructor, once all above is set
};

}  // namespace engine
