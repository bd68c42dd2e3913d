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
// a writer waits a little (up to about a tenth of a second) for the other to
// finish.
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
// A damaged table in a sound file concerns only the store that owns it.
// One of the wrong shape (other columns) is renamed to
// `<table>_damaged_<yyyymmdd_hhmmss>[_n]` in the same file, with its rows as
// they were, and the store starts again with an empty table. Damaged rows
// in a table of the right shape (a key that is not text, a value that is
// not an integer or lies outside 32 bits) are moved, as they were, to a
// table of that name, and every sound row stays where it is and is read:
// one bad value never costs the player's progress. Either way one error
// says what was set aside; the file and every other table in it (the
// sibling store's) are left as they are.
//
// One game process at a time: a store holds the file's SaveFileLock while it
// is open (shared with the other stores of its process). A store that finds
// it held by another process, or cannot take it, never writes: it reads what
// is there and plays on from memory, saying so (see below).
//
// Anything else that keeps the file from being written leaves it where it
// is: another game process using it, a full disk, permission denied, a
// read-only file or folder, a folder (or anything not a file) at the path,
// a folder that cannot be created, a sound database holding only tables of
// other shapes. The store logs an error saying what is wrong and that
// nothing is saved, serves every value it can read from the file (through a
// read-only connection when the writing one cannot even read, as in a
// read-only folder or on a full disk), keeps its values in memory only and
// goes on working for the process's lifetime. `isDurable()` then returns
// false and `problem()` says why.
//
// A write that fails for lack of space (SQLITE_FULL) is tried again a few
// times at once, then held back: the value is served from memory, logged as
// not saved, and written again before the next write, when the game asks
// for a flush and when the store closes. A write that finds the file locked
// by another connection (another program, or a sibling holding it longer
// than a frame can wait) is held back the same way after a short wait;
// until a write gets through again, later writes do not wait. Any other
// failed write keeps the new value in memory and logs an error carrying
// SQLite's message; nothing throws.
//
// When the store closes (the game shutting down) with values it could not
// save, or serving from memory only, it says so again; closing waits for a
// locked file up to five seconds.
//
// Where the file lasts only once a sync copies it (a browser's page, see
// SaveSync and `setSync`), a write SQLite committed is saved only once the
// sync after it has finished (SyncedWrites): the messages above that tell
// of values saved wait for it, and closing before it says which values are
// not saved.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/IntStore.h"
#include "platform/storage/MemoryIntStore.h"
#include "platform/storage/SaveFileLock.h"
#include "platform/storage/SaveSync.h"
#include "platform/storage/SyncedWrites.h"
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
  // Writes the values held back, if any, and asks for a checkpoint
  // (checkpointSoon).
  void flushSoon() override;

  // False when the store serves from memory only and saves nothing.
  bool isDurable() const;
  const std::filesystem::path& path() const;
  const std::string& table() const;
  // Why the store serves from memory only; empty while it is durable.
  const std::string& problem() const;
  // Values held back by a full disk or a locked file, not yet written.
  std::size_t unsavedCount() const;
  // From now on a write is saved only once a sync by `sync` after it has
  // finished; a store that saves nothing ignores it.
  void setSync(std::shared_ptr<SaveSync> sync);
  // The writes on their way through the sync; null without one.
  const SyncedWrites* syncedWrites() const { return synced_.get(); }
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

  // Ready: the store is durable. Damaged: SQLite finds the file broken.
  // Unreadable: the connection that may write could not even read it (a
  // read-only one may). Unusable: it cannot be written, and what could be
  // read is read.
  enum class Opening { Ready, Damaged, Unreadable, Unusable };
  enum class Reading { Done, Failed, Damaged, Foreign };

  // What a store finds in its file: the sound rows of its table, and what
  // keeps the others out.
  struct TableContents {
    MemoryIntStore values;
    bool exists = false;              // the file has the table
    std::string shapeProblem;         // its columns are wrong: no row is read
    std::size_t damagedRows = 0;      // rows left out
    std::vector<std::string> damage;  // what is wrong with the first few of them
    // The damaged rows, one by one ("the value of 'big' is outside ...").
    std::string rows() const;
    // What was left out, for the log; empty when nothing was.
    std::string summary(std::string_view table) const;
  };

  // How long a write waits for a connection holding the file: naps of a
  // few tens of microseconds, then of a millisecond.
  struct Patience {
    int shortNaps;
    int longNaps;
  };
  static int waitWhileBusy(void* patience, int naps);

  // Opens, checks and loads the file; on Ready the store is durable. On any
  // other outcome `problem` says what went wrong and no connection is kept.
  Opening open(bool fileExisted, std::string& problem);
  // What SQLite's `rc` while `doing` something means, for `problem`.
  std::string openFailure(sqlite3* db, int rc, std::string_view doing) const;
  // Switches `db` to the WAL journal, warning when the file keeps another;
  // `journal` names the one it keeps. Returns SQLite's result code.
  int useTheWalJournal(sqlite3* db, std::string& journal) const;
  // Sets the damage of a sound file's table aside and says so in the log;
  // false (with `problem` set) when it could not.
  bool setDamageAside(sqlite3* db, const TableContents& contents, std::string& problem) const;
  // Makes the table when it is new and prepares the write into `upsert`;
  // returns what failed (SQLite's error code says why), or null.
  const char* prepareTheWrite(sqlite3* db, Statement& upsert) const;
  // With the WAL journal, the checkpointer folds the log into the file on
  // its thread; without it, every write syncs.
  void startCheckpoints(bool wal);
  // Reads the sound rows of this store's table through a connection that
  // never writes, when the file cannot be written; adds to `problem` what
  // keeps it from being read. Returns whether it read the table.
  bool readWithoutWriting(std::string& problem);
  // Checks the file and reads this store's table from `db`; on Failed,
  // `rc` is SQLite's code and `problem` what was being done, on Damaged and
  // Foreign `problem` says what is wrong.
  Reading readContents(sqlite3* db, TableContents& contents, int& rc, std::string& problem) const;
  // Its steps: SQLite's integrity check of the file; this store's table
  // among the file's tables, and its columns (Foreign when the file holds
  // only tables of other shapes); the sound rows of a table of the right
  // shape, the damaged ones counted and the first few told.
  static Reading checkIntegrity(sqlite3* db, int& rc, std::string& problem);
  Reading findTable(sqlite3* db, TableContents& contents, int& rc, std::string& problem) const;
  Reading readRows(sqlite3* db, TableContents& contents, int& rc, std::string& problem) const;
  // Sets this store's damage aside in `db`, in one transaction: the whole
  // table (renamed to a free side name, an empty one taking its place) or
  // only its damaged rows (moved to a new table of that name). Returns the
  // side name, or an empty string (with `problem` set) when it could not.
  std::string setAside(sqlite3* db, bool wholeTable, std::string& problem) const;
  // Writes one row, trying again a few times while the disk is full;
  // returns SQLite's result code (SQLITE_DONE on success) and sets
  // `failure` to SQLite's message otherwise.
  int writeRow(std::string_view key, std::int32_t value, std::string& failure);
  // Writes the values a full disk or a locked file held back; stops at the
  // first failure.
  void writeHeldBack();
  // Notes how a write ended: whether later writes may wait for the file.
  void noteWrite(int rc);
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
  std::set<std::string, std::less<>> heldBack_;  // keys kept from the file
  std::string heldBackBy_;                       // why: "the disk is full", ...
  Patience patience_;                            // read by the busy handler, on the store's thread
  std::unique_ptr<SaveFileLock> lock_;           // before the connection: let go after it closes
  Database db_;                                  // declared before the statement: closed after it
  Statement upsert_;                             // null when serving from memory only
  std::unique_ptr<WalCheckpointer> checkpointer_;  // null without a WAL journal
  std::unique_ptr<SyncedWrites> synced_;           // null without a sync
};

}  // namespace engine
