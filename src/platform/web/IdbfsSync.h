// The page's lasting folder: a folder of the page's in-memory file system
// mounted on the browser's IndexedDB (IDBFS). `Read` mounts it and copies in
// what the browser kept (FS.syncfs(true)); the save must not open before
// that has finished (`readState`). Each `start` copies the folder out to
// IndexedDB (FS.syncfs(false)); the page calls `poll` once per animation
// frame, which hands the finished sync's outcome to its `done` there, on the
// main thread, and `saved` sends the "saved" status with the writes saved.
//
// A reload right after a write: SQLite has committed the write to the file
// in the page's memory, but IndexedDB holds the files as the last finished
// sync left them, and that is what the next visit reads, so the write is
// gone. That is why the store calls a write saved only once a sync that
// started after it has finished. IDBFS copies the changed files in one
// IndexedDB transaction, so a visit finds the files as they were before a
// sync or after it, never half of one: the database and its log always
// belong together. A sync still running when the page goes may or may not
// have finished; the store never said its writes were saved.
//
// One sync at a time (the store starts the next once `done` has run). Main
// thread only; the page build only.
#pragma once

#include <string>

#include "platform/storage/SaveSync.h"

namespace engine {

class IdbfsSync final : public SaveSync {
 public:
  enum class ReadState { Reading, Done, Failed };

  // Mounts `folder` (made if missing) on IndexedDB and starts reading it in.
  static void Read(const std::string& folder);
  // How the read goes; on Failed, `problem` says why.
  static ReadState readState(std::string& problem);

  void start(Done done) override;
  void saved(std::size_t writesSaved) override;
  // Hands a finished sync's outcome to its `done`.
  void poll();
  // Whether a sync runs (its outcome not handed on yet).
  bool running() const { return static_cast<bool>(done_); }

 private:
  Done done_;
};

}  // namespace engine
