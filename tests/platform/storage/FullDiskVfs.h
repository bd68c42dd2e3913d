// A SQLite file system for tests that works as the default one until it is
// told the disk is full: from then on every write to any file fails with
// SQLITE_FULL, and the log index (`<file>-shm`) cannot grow, as when the
// device has no space left, until there is room again. It also notes which thread syncs a
// write-ahead log (`<file>-wal`), each time. Registered as the default file system while the object
// lives, so connections opened meanwhile use it. One at a time.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class FullDiskVfs {
 public:
  FullDiskVfs();
  ~FullDiskVfs();
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  void setFull(bool full) { full_ = full; }
  // Writes refused since the object was made.
  int refusedWrites() const { return refused_; }
  // Syncs of a write-ahead log made by `thread` since the object was made.
  int logSyncsBy(std::thread::id thread) const;

 private:
  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
  static int sync(sqlite3_file* file, int flags);
  static int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out);
  static int lastError(sqlite3_vfs* vfs, int size, char* text);

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  std::atomic<bool> full_{false};
  std::atomic<int> refused_{0};
  mutable std::mutex syncsMutex_;
  std::vector<std::thread::id> logSyncs_;  // guarded by syncsMutex_
};
