// Where a platform keeps a save's files somewhere that lasts only once it
// copies them there: in a browser's page the files live in memory and the
// browser's own storage (IndexedDB) keeps them, copied by a sync that ends
// some time later. A write the file system has taken is not saved until a
// sync that started after it has finished: a page reloaded or a tab closed
// before that finds the files as the last finished sync left them.
//
// A SqliteIntStore given one (setSync) counts a write as saved only once
// such a sync has finished, starts one after each write (one at a time) and
// learns how it ended from `done`. Main thread only: `done` is called on the
// main thread, after `start` has returned, never from inside it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class SaveSync {
 public:
  // `kept`: the files as they were when the sync began are kept; otherwise
  // `problem` says why not.
  using Done = std::function<void(bool kept, const std::string& problem)>;

  virtual ~SaveSync() = default;
  // Begins copying the files as they are now; calls `done` once, later.
  virtual void start(Done done) = 0;
  // Told after each sync that kept the files: how many writes are saved so
  // far (a page tells its shell). Nothing to do by default.
  virtual void saved(std::size_t writesSaved) { static_cast<void>(writesSaved); }
};

}  // namespace engine
