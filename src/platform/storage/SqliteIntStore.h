// The durable integer store: one table of text keys to 32-bit integers in a
// SQLite file. The game's values live in the table "int_values"; another
// store (the caller-ID SDK's own state, on the SDK's thread) may keep a
// sibling table of the same shape in the same file, through its own
// connection. Each store reads and writes only its own table.
//
// Owns the database connection, its prepared write statement and an
// in-memory copy of every row: all rows are loaded when the store opens and
// every read is served from memory. The connection lives as long as the
// object; the file stays on disk after it. One thread at a time per store
// (the connection is opened without SQLite's own locking); two stores on one
// file may be used from two threads, SQLite's file locks keep them apart and
// a writer waits up to five seconds for the other to finish.
//
// Durability: every `setInt` is one committed statement before it returns,
// appended to the file's write-ahead log (WAL journal, synchronous=NORMAL)
// without waiting for the disk: the write is in the system's file cache, so
// a write that has returned survives the process being killed at any moment.
// A power loss or a system crash may lose the last writes before it (those
// since the last sync), never the file's consistency: a later write is never
// kept without the earlier ones. The log is folded back into the file, with
// the syncing that needs, by a checkpointer on a thread of its own
// (WalCheckpointer) each time it reaches about 1000 pages, and when the
// store closes. After a checkpoint that copied the whole log, the
// checkpointer also starts the log again (syncing its new header) on its
// thread, so a write never syncs; it waits for the disk only when it comes
// within that one sync, once per about 1000 writes (it then waits for the
// rest of it), or when it is the first write after such a checkpoint,
// ahead of the checkpointer (it then restarts the log itself). A file
// system without WAL keeps its own journal with synchronous=FULL: every
// write then waits.
//
// A damaged save file is one SQLite itself finds broken: not a database
// (SQLITE_NOTADB), corrupt (SQLITE_CORRUPT) or failing
// `PRAGMA integrity_check`. It is reported as one error and moved aside,
// together with its -wal, -shm and -journal companions, to
// `<file>.corrupt-<UTC yyyymmdd-hhmmss>[-n]`: a name that overwrites nothing.
// It is never deleted, and never moved while another store of this process
// has it open. A fresh empty store is then started at the original path.
//
// A damaged table in a sound file (wrong shape, a key that is not text, a
// value that is not an integer or lies outside 32 bits) concerns only the
// store that owns it: that table is renamed to
// `<table>_damaged_<yyyymmdd_hhmmss>[_n]` in the same file, with its rows as
// they were, and the store starts again with an empty table. The file and
// every other table in it (the sibling store's) are left as they are.
//
// Anything else that keeps the file from being used leaves it where it is:
// a full disk, permission denied, a read-only file or folder, a folder (or
// anything not a file) at the path, a folder that cannot be created, a sound
// database holding only tables of other shapes. The store logs an error
// saying what is wrong, keeps its values in memory only (those it could read
// included) and goes on working for the process's lifetime; nothing is
// saved. `isDurable()` then returns false and `problem()` says why.
//
// A write that fails for lack of space (SQLITE_FULL) is tried again a few
// times at once, then held back: the value is served from memory, logged as
// not saved, and written again before the next write and when the store
// closes. Any other failed write keeps the new value in memory and logs an
// error carrying SQLite's message; nothing throws.
//
// When the store closes (the game shutting down) with values it could not
// save, or serving from memory only, it says so again.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/IntStore.h"
#include "platform/storage/MemoryIntStore.h"
#include "platform/storage/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteIntStore final : public IntStore {
 public:
  // The moment used to name a moved-aside file; null means the system clock.
  using Clock = std::chrono::system_clock::time_point (*)();

  // The game's table.
  static constexpr std::string_view kDefaultTable = "int_values";

  // Opens (or creates, with its folder) the store at `path`, keeping its
  // values in `table` (the game's table when not given). Never throws for a
  // damaged or unusable file; see the opening comment. A table name that is
  // not `[a-z_][a-z0-9_]*` throws std::invalid_argument.
  explicit SqliteIntStore(std::filesystem::path path, Clock clock = nullptr);
  SqliteIntStore(std::filesystem::path path, std::string table, Clock clock = nullptr);
  ~SqliteIntStore() override;

  SqliteIntStore(const SqliteIntStore&) = delete;
  SqliteIntStore& operator=(const SqliteIntStore&) = delete;
  SqliteIntStore(SqliteIntStore&&) = delete;
  SqliteIntStore& operator=(SqliteIntStore&&) = delete;

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  bool hasKey(std::string_view key) const override;
  // Asks for a checkpoint (checkpointSoon).
  void flushSoon() override;

  // False when the store serves from memory only and saves nothing.
  bool isDurable() const;
  const std::filesystem::path& path() const;
  const std::string& table() const;
  // Why the store serves from memory only; empty while it is durable.
  const std::string& problem() const;
  // Values held back by a full disk, not yet written.
  std::size_t unsavedCount() const;
  // Asks the checkpointer to fold the log into the file now, on its thread
  // (a pause, a level's end); returns at once.
  void checkpointSoon();
  // Checkpoints that folded the whole log (as it was when they began) into
  // the file, so far.
  std::size_t checkpointsDone() const;
  // Times the checkpointer started the log again after such a checkpoint,
  // syncing the new log's header on its thread, so far.
  std::size_t logRestarts() const;

  // What a failure reported by SQLite means for the player, in a few words
  // ("the disk is full", "permission denied", "it is read-only", ...):
  // `resultCode` is SQLite's extended result code, `systemError` the errno
  // value behind it (0 when none).
  static std::string describeFailure(int resultCode, int systemError);

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const noexcept;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  enum class Opening { Ready, Damaged, Unusable };

  // Opens, checks and loads the file; on Ready the store is durable. On any
  // other outcome `problem` says what went wrong and no connection is kept.
  Opening open(bool fileExisted, std::string& problem);
  // Moves the file and its companions aside; returns the new name of the
  // file, or an empty path (with `problem` set) when it could not.
  std::filesystem::path moveAside(std::string& problem) const;
  // Renames this store's table in `db` to a free side name and creates an
  // empty one in its place, in one transaction; returns the side name, or
  // an empty string (with `problem` set) when it could not.
  std::string setTableAside(sqlite3* db, std::string& problem) const;
  // Writes one row, trying again a few times while the disk is full;
  // returns SQLite's result code (SQLITE_DONE on success) and sets
  // `failure` to SQLite's message otherwise.
  int writeRow(std::string_view key, std::int32_t value, std::string& failure);
  // Writes the values a full disk held back; stops at the first failure.
  void writeHeldBack();
  // Runs `sql` and hands each row to `onRow` until it returns false; returns
  // SQLite's result code (SQLITE_OK when the statement ran to its end or was
  // stopped).
  static int forEachRow(sqlite3* db, const char* sql,
                        const std::function<bool(sqlite3_stmt*)>& onRow);

  std::filesystem::path path_;
  std::string table_;
  Clock clock_;
  MemoryIntStore values_;
  std::string problem_;
  std::set<std::string, std::less<>> heldBack_;  // keys a full disk kept from the file
  std::string openFileKey_;                      // the file's entry among this process's open files
  Database db_;                                  // declared before the statement: closed after it
  Statement upsert_;                             // null when serving from memory only
  std::unique_ptr<WalCheckpointer> checkpointer_;  // null without a WAL journal
};

}  // namespace engine
