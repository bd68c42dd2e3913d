// A store's writes on their way through a SaveSync: each write the file took
// gets the next number; a sync covers the writes numbered up to where it
// began, and only a finished sync that kept the files makes them saved.
// After each write a sync starts, unless one is running: the writes that
// come while it runs wait for the next one, which starts as it ends. A sync
// that fails saves nothing; one error says so, and the next write or flush
// starts another. Lines that say something was saved (`whenSaved`) are
// logged only once the writes before them are. Closing with writes not yet
// saved says which, as one error. A sync that ends after its store has gone
// is ignored. Owned by its SqliteIntStore; main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/SaveSync.h"

namespace engine {

class SyncedWrites {
 public:
  // `file`: the save file's name, for the log.
  SyncedWrites(std::shared_ptr<SaveSync> sync, std::string file);
  ~SyncedWrites();
  SyncedWrites(const SyncedWrites&) = delete;
  SyncedWrites& operator=(const SyncedWrites&) = delete;

  // The file took a write of `key`.
  void written(std::string_view key);
  // Logs `line` (info) once every write so far is saved.
  void whenSaved(std::string line);
  // Starts a sync now when writes wait for one and none runs.
  void flush();

  // Writes taken, and writes saved, so far.
  std::size_t writes() const { return state_->writes; }
  std::size_t saved() const { return state_->saved; }
  // Keys whose last write is not saved yet.
  std::size_t unsavedCount() const;
  bool syncing() const { return state_->running; }

 private:
  // Shared with the running sync's callback, which may outlive the store.
  struct State {
    std::shared_ptr<SaveSync> sync;
    std::string file;
    std::size_t writes = 0;
    std::size_t saved = 0;
    std::size_t covering = 0;  // the running sync's last write
    bool running = false;
    std::string lastProblem;  // the last failed sync's, until one keeps the files
    std::map<std::string, std::size_t, std::less<>> lastWrite;  // key -> its last write
    std::vector<std::pair<std::size_t, std::string>> lines;     // after write n: a line
  };

  static void Start(const std::shared_ptr<State>& state);
  static void Finished(State& state, bool kept, const std::string& problem);

  std::shared_ptr<State> state_;
};

}  // namespace engine
