// Keeps a save file to one game process at a time: an exclusive lock on
// `<file>.lock` beside it, taken without waiting when a store opens the file
// and held until it closes.
//
// Every store of one process on the same file (the game's and the caller-ID
// SDK's) shares the one lock; the last of them to let go removes the lock
// file. A second process finds the lock taken and is told which process
// holds it (its id is written in the lock file). The lock belongs to the
// open file, so a process that ends in any way, a kill included, lets go of
// it: a lock file a killed game left behind locks nothing.
//
// A child made with fork() holds its parent's locks only through the
// parent's open file: a store it opens takes a lock of its own, and so
// finds the parent's.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class SaveFileLock {
 public:
  // Takes the lock of `saveFile`, or finds out why it cannot.
  explicit SaveFileLock(const std::filesystem::path& saveFile);
  ~SaveFileLock();

  SaveFileLock(const SaveFileLock&) = delete;
  SaveFileLock& operator=(const SaveFileLock&) = delete;
  SaveFileLock(SaveFileLock&&) = delete;
  SaveFileLock& operator=(SaveFileLock&&) = delete;

  // Whether this process may write the file.
  bool held() const;
  // Whether another store of this process holds it too.
  bool shared() const;
  // Why the lock is not held, in a few words ("it is in use by another game
  // (process 1234)", "its folder is read-only", ...); empty while it is.
  const std::string& problem() const;

  // The lock file of `saveFile`.
  static std::filesystem::path lockFile(const std::filesystem::path& saveFile);

 private:
  std::string key_;  // the lock's entry among this process's locks; empty when not held
  std::string problem_;
};

}  // namespace engine
