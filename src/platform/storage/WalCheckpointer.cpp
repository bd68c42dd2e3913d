#include "platform/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>

#include "platform/engine/MainThreadTasks.h"

namespace engine {

namespace {

// How long a restart waits for a commit of the writer to end, in naps.
constexpr int kWriterNaps = 500;
constexpr auto kWriterNap = std::chrono::microseconds(20);

sqlite3* openConnection(const std::filesystem::path& path, const std::string& vfs) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      vfs.empty() ? nullptr : vfs.c_str()) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

bool execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void endTransaction(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) execute(db, "ROLLBACK");
}

// The length of the log after this connection's last commit, in pages.
int onCommit(void* frames, sqlite3*, const char*, int logged) {
  *static_cast<int*>(frames) = logged;
  return SQLITE_OK;
}

// Rewrites the file's user version with the value it has, in the open
// transaction, and commits: a write that changes no value of any store.
bool commitUnchangedPage(sqlite3* db) {
  sqlite3_stmt* read = nullptr;
  int version = 0;
  bool readIt = false;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_step(read) == SQLITE_ROW) {
    version = sqlite3_column_int(read, 0);
    readIt = true;
  }
  sqlite3_finalize(read);
  const std::string rewrite = "PRAGMA user_version = " + std::to_string(version);
  return readIt && execute(db, rewrite.c_str()) && execute(db, "COMMIT");
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path path, std::string vfs, int logFrames,
                                 Mode mode)
    : path_(std::move(path)), vfs_(std::move(vfs)), logFrames_(logFrames), mode_(mode) {
  if (mode_ == Mode::MainThread) {
    open();
    frameToken_ = MainThreadTasks::join([this] { checkpointIfRequested(); });
    return;
  }
  thread_ = std::thread([this] { run(); });
  // The thread's connections open the log's files: they exist before the
  // store that owns this object is handed out, and nothing creates a file
  // of the store's later on.
  std::unique_lock lock(mutex_);
  opened_.wait(lock, [this] { return ready_; });
}

WalCheckpointer::~WalCheckpointer() {
  if (mode_ == Mode::MainThread) {
    MainThreadTasks::leave(frameToken_);
    close();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::committed(int frames) {
  writerLogged_.store(frames, std::memory_order_release);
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

std::size_t WalCheckpointer::restarted() const {
  return restarted_.load(std::memory_order_acquire);
}

bool WalCheckpointer::restartLog(sqlite3* db, sqlite3* guard, int copied,
                                 const int& framesAfterCommit) {
  // The log, once its commit is over when the writer holds it. The guard's
  // read keeps that commit from restarting the log itself: it appends.
  int rc = SQLITE_BUSY;
  for (int nap = 0; nap < kWriterNaps && (rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr,
                                                            nullptr)) == SQLITE_BUSY;
       ++nap) {
    std::this_thread::sleep_for(kWriterNap);
  }
  if (rc != SQLITE_OK || writerLogged_.load(std::memory_order_acquire) != copied) {
    // The writer has committed since the checkpoint began: the log is no
    // longer wholly in the file, and a commit now would only append.
    endTransaction(db);
    return false;
  }
  // This connection now holds the log and nobody can commit; the guard lets
  // go so that this commit may start the log again from its top.
  endTransaction(guard);
  if (!commitUnchangedPage(db)) {
    endTransaction(db);
    return false;
  }
  return framesAfterCommit == 1;
}

void WalCheckpointer::open() {
  // Used only on the thread that opens them. They never create the file:
  // the writer's connection has made it before this object is made.
  db_ = openConnection(path_, vfs_);
  guard_ = openConnection(path_, vfs_);
  // The same journal settings as the writer's connection; the read opens
  // the log, without which a checkpoint on this connection does nothing.
  usable_ = db_ && guard_ &&
            execute(db_,
                    "PRAGMA synchronous = NORMAL; PRAGMA journal_mode = WAL; "
                    "SELECT count(*) FROM sqlite_master");
  // The hook also keeps this connection from checkpointing on its own.
  if (usable_) sqlite3_wal_hook(db_, &onCommit, &framesAfterCommit_);
}

void WalCheckpointer::close() {
  sqlite3_close_v2(guard_);
  sqlite3_close_v2(db_);
  guard_ = db_ = nullptr;
}

void WalCheckpointer::checkpointIfRequested() {
  {
    const std::lock_guard lock(mutex_);
    if (!std::exchange(requested_, false)) return;
  }
  checkpoint();
}

void WalCheckpointer::checkpoint() {
  if (!usable_) return;
  // The guard reads the log as it is now, for as long as the checkpoint
  // and the restart take: a writer's commit meanwhile cannot start the
  // log again (SQLite restarts a log only while nobody reads it) and so
  // never syncs. The checkpoint copies what the guard sees.
  const bool guarded = execute(guard_, "BEGIN; SELECT count(*) FROM sqlite_master");
  int logged = 0;
  int copied = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
  if (rc == SQLITE_OK && logged >= 0 && copied == logged) {
    if (guarded && logged > 0 && restartLog(db_, guard_, copied, framesAfterCommit_)) {
      restarted_.fetch_add(1, std::memory_order_acq_rel);
    }
    // Counted once the restart is over too, so whoever sees the count
    // grow sees the whole checkpoint's work.
    completed_.fetch_add(1, std::memory_order_acq_rel);
  }
  endTransaction(guard_);
}

void WalCheckpointer::run() {
  open();
  {
    const std::lock_guard lock(mutex_);
    ready_ = true;
  }
  opened_.notify_one();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) break;
      requested_ = false;
    }
    checkpoint();
  }
  close();
}

}  // namespace engine
