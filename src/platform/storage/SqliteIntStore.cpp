#include "platform/storage/SqliteIntStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <limits>
#include <map>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/storage/SaveFileSystem.h"
#include "platform/storage/WalCheckpointer.h"

namespace engine {

namespace fs = std::filesystem;
using savefile::accessError;
using savefile::fileUri;
using savefile::folderIsReadOnly;
using savefile::pathTaken;
using savefile::tableStamp;

namespace {

std::string createTableSql(std::string_view table) {
  return fmt::format(
      "CREATE TABLE IF NOT EXISTS \"{}\" (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
      "WITHOUT ROWID",
      table);
}
std::string upsertSql(std::string_view table) {
  return fmt::format(
      "INSERT INTO \"{}\" (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      table);
}
// The columns of a store's table as `PRAGMA table_info` describes them.
constexpr std::string_view kExpectedShape = "key TEXT PRIMARY KEY, value INTEGER";
// How long a connection waits for another one holding the file: first in
// naps of a few tens of microseconds (the checkpointer restarting the log
// holds it for one sync of the disk), then in naps of a millisecond.
constexpr auto kShortNap = std::chrono::microseconds(20);
constexpr int kShortNaps = 100;
// Opening and closing wait up to five seconds.
constexpr int kPatientNaps = 5000;
// A write in play waits about a tenth of a second, several syncs of a slow
// disk, then holds its value back.
constexpr int kInPlayNaps = 100;
// Once a write found the file locked, later ones only look again until one
// gets through.
constexpr int kLockedOutShortNaps = 10;
// The log's length, in pages, at which it is folded back into the file:
// about 4 MB with SQLite's 4 KB pages, SQLite's own default.
constexpr int kCheckpointFrames = 1000;

// Table names go into statements (quoted), so only plain names pass.
bool isPlainTableName(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

std::string checkedTable(std::string table) {
  if (!isPlainTableName(table)) {
    throw std::invalid_argument(fmt::format(
        "SqliteIntStore table name '{}' is not made of a-z, 0-9 and _ (not starting with a digit)",
        table));
  }
  return table;
}

// The only failures that mean the file itself is broken. Everything else
// (no room, no permission, read-only, busy, ...) leaves it where it is.
bool isDamage(int resultCode) {
  const int primary = resultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A row of a store's table that does not hold a text key and a 32-bit
// integer value (as `sqlite3_column_type` and the range check in
// readContents see it).
constexpr std::string_view kDamagedRow =
    "typeof(key) <> 'text' OR typeof(value) <> 'integer' OR value < -2147483648 OR "
    "value > 2147483647";

// How many damaged rows the log describes one by one.
constexpr std::size_t kDescribedRows = 3;

// How often a write is tried at once while the disk is full.
constexpr int kFullDiskAttempts = 3;

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string upperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

void SqliteIntStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
  sqlite3_close_v2(db);
}

void SqliteIntStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

SqliteIntStore::SqliteIntStore(std::filesystem::path path, Clock clock)
    : SqliteIntStore(std::move(path), std::string(kDefaultTable), clock) {}

SqliteIntStore::SqliteIntStore(std::filesystem::path path, std::string table, Clock clock)
    : path_(std::move(path)),
      table_(checkedTable(std::move(table))),
      clock_(clock),
      patience_{kShortNaps, kPatientNaps} {
  const std::string name = path_.string();
  std::string problem;
  Opening result = Opening::Unusable;
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    problem = fmt::format("its folder cannot be created: {}", ec.message());
  } else {
    // Only a file (or the place for one) has a lock; open() tells what
    // else is there.
    const fs::file_status status = fs::status(path_, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) {
      lock_ = std::make_unique<SaveFileLock>(path_);
    }
    if (lock_ && !lock_->held()) {
      problem = lock_->problem();
      result = Opening::Unreadable;
    } else {
      result = open(pathTaken(name), problem);
    }
  }

  if (result == Opening::Damaged) {
    // Never moved from under another store of the game.
    if (lock_ && lock_->shared()) {
      problem = fmt::format(
          "it is damaged ({}), but another store of the game has it open, so it "
          "is left where it is",
          problem);
      result = Opening::Unusable;
    } else {
      Log::error(fmt::format("Save file '{}' is damaged ({}); starting again from an empty store.",
                             name, problem),
                 name);
      const fs::path moved =
          savefile::moveAside(path_, clock_ ? clock_() : std::chrono::system_clock::now(), problem);
      if (moved.empty()) {
        problem_ = fmt::format("it is damaged and could not be moved aside: {}", problem);
        Log::error(fmt::format("Damaged save file '{}' could not be moved aside ({}); values are "
                               "kept in memory only until the game closes.",
                               name, problem),
                   name);
        return;
      }
      Log::warning(fmt::format("Moved the damaged save file '{}' to '{}'.", name, moved.string()),
                   name);
      result = open(false, problem);
    }
  }
  if (result == Opening::Unreadable) readWithoutWriting(problem);
  if (result != Opening::Ready) {
    problem_ = problem;
    Log::error(fmt::format("Save file '{}' cannot be used ({}); it is left as it is, {}, and "
                           "nothing is saved: values are kept in memory only until the game "
                           "closes.",
                           name, problem,
                           values_.size() > 0
                               ? fmt::format("its {} saved value(s) are read", values_.size())
                               : std::string("nothing is read from it")),
               name);
    return;
  }
  patience_ = {kShortNaps, kInPlayNaps};
}

SqliteIntStore::~SqliteIntStore() {
  try {
    patience_ = {kShortNaps, kPatientNaps};
    if (upsert_ && !heldBack_.empty()) writeHeldBack();
    const std::string name = path_.string();
    if (!upsert_) {
      Log::error(fmt::format("Closing without having saved anything to '{}' ({}): this "
                             "session's values were kept in memory only.",
                             name, problem_),
                 name);
    } else if (!heldBack_.empty()) {
      std::string keys;
      for (const std::string& key : heldBack_) keys += (keys.empty() ? "'" : ", '") + key + "'";
      Log::error(fmt::format("Closing with {} value(s) not saved to '{}' ({}): {}.",
                             heldBack_.size(), name, heldBackBy_, keys),
                 name);
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): a closing store never throws
  }
  // The checkpointer's connection closes first, so that this one, closing
  // last, folds what is left of the log into the file.
  if (db_) sqlite3_wal_hook(db_.get(), nullptr, nullptr);
  checkpointer_.reset();
}

int SqliteIntStore::waitWhileBusy(void* patience, int naps) {
  const auto& allowed = *static_cast<const Patience*>(patience);
  if (naps < allowed.shortNaps) {
    std::this_thread::sleep_for(kShortNap);
    return 1;
  }
  if (naps >= allowed.shortNaps + allowed.longNaps) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

std::int32_t SqliteIntStore::getInt(std::string_view key, std::int32_t fallback) const {
  return values_.getInt(key, fallback);
}

bool SqliteIntStore::hasKey(std::string_view key) const {
  return values_.hasKey(key);
}

bool SqliteIntStore::isDurable() const {
  return upsert_ != nullptr;
}

const std::filesystem::path& SqliteIntStore::path() const {
  return path_;
}

const std::string& SqliteIntStore::table() const {
  return table_;
}

const std::string& SqliteIntStore::problem() const {
  return problem_;
}

std::size_t SqliteIntStore::unsavedCount() const {
  return heldBack_.size();
}

void SqliteIntStore::checkpointSoon() {
  if (checkpointer_) checkpointer_->requestCheckpoint();
}

void SqliteIntStore::flushSoon() {
  if (upsert_ && !heldBack_.empty()) writeHeldBack();
  checkpointSoon();
  if (synced_) synced_->flush();
}

void SqliteIntStore::setSync(std::shared_ptr<SaveSync> sync) {
  if (upsert_) synced_ = std::make_unique<SyncedWrites>(std::move(sync), path_.string());
}

std::size_t SqliteIntStore::checkpointsDone() const {
  return checkpointer_ ? checkpointer_->completed() : 0;
}

std::size_t SqliteIntStore::logRestarts() const {
  return checkpointer_ ? checkpointer_->restarted() : 0;
}

std::string SqliteIntStore::describeFailure(int resultCode, int systemError) {
  switch (resultCode & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      return resultCode == SQLITE_READONLY_DIRECTORY ? "its folder is read-only"
                                                     : "it is read-only";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "permission denied";
    case SQLITE_NOTADB:
      return "it is not a database";
    case SQLITE_CORRUPT:
      return "it is corrupt";
    default:
      break;
  }
  // SQLite's I/O and open failures carry the system's reason.
  switch (systemError) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "it is read-only (a read-only file system)";
    case EISDIR:
      return "it is not a file";
    default:
      return sqlite3_errstr(resultCode);
  }
}

int SqliteIntStore::writeRow(std::string_view key, std::int32_t value, std::string& failure) {
  sqlite3_stmt* statement = upsert_.get();
  // An empty view may carry a null pointer, which SQLite would store as NULL.
  const char* text = key.empty() ? "" : key.data();
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < kFullDiskAttempts; ++attempt) {
    rc = sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db_.get());
    failure = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_.get());
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db_.get())) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if ((rc & 0xff) != SQLITE_FULL) break;
  }
  return rc;
}

void SqliteIntStore::noteWrite(int rc) {
  // Once the file was found locked, the writes that follow only look again
  // (a frame does not wait for another program), until one gets through.
  if (rc == SQLITE_DONE) patience_ = {kShortNaps, kInPlayNaps};
  if ((rc & 0xff) == SQLITE_BUSY) patience_ = {kLockedOutShortNaps, 0};
}

void SqliteIntStore::writeHeldBack() {
  const std::size_t before = heldBack_.size();
  std::string failure;
  for (auto key = heldBack_.begin(); key != heldBack_.end();) {
    const int rc = writeRow(*key, values_.getInt(*key), failure);
    noteWrite(rc);
    if (rc != SQLITE_DONE) return;
    if (synced_) synced_->written(*key);
    key = heldBack_.erase(key);
  }
  std::string line =
      fmt::format("Saved the {} value(s) that were held back to '{}'.", before, path_.string());
  if (synced_) return synced_->whenSaved(std::move(line));
  Log::info(line, path_.string());
}

void SqliteIntStore::setInt(std::string_view key, std::int32_t value) {
  values_.setInt(key, value);
  if (!upsert_) return;

  // Values held back go first, so the file never has a newer value
  // overtaken by an older one.
  if (!heldBack_.empty()) writeHeldBack();
  std::string failure;
  const int rc = writeRow(key, value, failure);
  noteWrite(rc);
  if (rc == SQLITE_DONE) {
    if (const auto held = heldBack_.find(key); held != heldBack_.end()) heldBack_.erase(held);
    if (synced_) synced_->written(key);
    return;
  }
  if ((rc & 0xff) == SQLITE_FULL) {
    heldBack_.emplace(key);
    heldBackBy_ = "the disk is full";
    Log::error(fmt::format("Could not save '{}' = {} to '{}': the disk is full ({}); the value "
                           "is kept in memory, not saved, and is written again at the next save.",
                           key, value, path_.string(), failure),
               path_.string());
    return;
  }
  if ((rc & 0xff) == SQLITE_BUSY) {
    // Not lost: it waits in memory for the file to be free again.
    heldBack_.emplace(key);
    heldBackBy_ = "another connection holds it locked";
    Log::warning(fmt::format("Could not save '{}' = {} to '{}' yet: another connection holds it "
                             "locked ({}); the value is kept in memory and written at the next "
                             "save.",
                             key, value, path_.string(), failure),
                 path_.string());
    return;
  }
  Log::error(fmt::format("Could not save '{}' = {} to '{}': {}; the value is kept in memory only.",
                         key, value, path_.string(), failure),
             path_.string());
}

int SqliteIntStore::forEachRow(sqlite3* db, const char* sql,
                               const std::function<bool(sqlite3_stmt*)>& onRow) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!onRow(statement.get())) return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

std::string SqliteIntStore::TableContents::rows() const {
  std::string text;
  for (std::size_t i = 0; i < damage.size(); ++i) text += (i == 0 ? "" : "; ") + damage[i];
  if (damagedRows > damage.size())
    text += fmt::format("; and {} more", damagedRows - damage.size());
  return text;
}

std::string SqliteIntStore::TableContents::summary(std::string_view table) const {
  if (!shapeProblem.empty()) return fmt::format("its {} table is damaged: {}", table, shapeProblem);
  if (damagedRows == 0) return {};
  return fmt::format("its {} table holds {} damaged row(s): {}", table, damagedRows, rows());
}

SqliteIntStore::Reading SqliteIntStore::readContents(sqlite3* db, TableContents& contents, int& rc,
                                                     std::string& problem) const {
  Reading reading = checkIntegrity(db, rc, problem);
  if (reading == Reading::Done) reading = findTable(db, contents, rc, problem);
  // Only a table of the right shape has rows to read.
  if (reading == Reading::Done && contents.exists && contents.shapeProblem.empty()) {
    reading = readRows(db, contents, rc, problem);
  }
  return reading;
}

SqliteIntStore::Reading SqliteIntStore::checkIntegrity(sqlite3* db, int& rc, std::string& problem) {
  std::string verdict;
  rc = forEachRow(db, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
    verdict = columnText(row, 0);
    return false;
  });
  if (rc != SQLITE_OK) {
    problem = "reading it failed";
    return Reading::Failed;
  }
  if (verdict != "ok") {
    problem = fmt::format("it is corrupt: it fails the integrity check: {}", verdict);
    return Reading::Damaged;
  }
  return Reading::Done;
}

SqliteIntStore::Reading SqliteIntStore::findTable(sqlite3* db, TableContents& contents, int& rc,
                                                  std::string& problem) const {
  // Every table with its columns: ours, a sibling store's of the same
  // shape, or something else.
  std::map<std::string, std::string> shapes;
  rc = forEachRow(db,
                  "SELECT m.name, p.name, p.type, p.pk FROM sqlite_master AS m, "
                  "pragma_table_info(m.name) AS p WHERE m.type = 'table' ORDER BY m.name, p.cid",
                  [&](sqlite3_stmt* row) {
                    std::string& shape = shapes[columnText(row, 0)];
                    shape += fmt::format("{}{} {}{}", shape.empty() ? "" : ", ", columnText(row, 1),
                                         upperCase(columnText(row, 2)),
                                         sqlite3_column_int(row, 3) != 0 ? " PRIMARY KEY" : "");
                    return true;
                  });
  if (rc != SQLITE_OK) {
    problem = "reading its tables failed";
    return Reading::Failed;
  }
  const auto own = shapes.find(table_);
  contents.exists = own != shapes.end();
  if (!contents.exists && !shapes.empty()) {
    bool holdsSibling = false;
    std::string tables;
    for (const auto& [name, shape] : shapes) {
      holdsSibling = holdsSibling || shape == kExpectedShape;
      tables += (tables.empty() ? "" : ", ") + name;
    }
    if (!holdsSibling) {
      // Someone else's database: nothing in it is ours to move or change.
      problem =
          fmt::format("it is not a save file: it holds no {} table, only: {}", table_, tables);
      return Reading::Foreign;
    }
  }
  if (contents.exists && own->second != kExpectedShape) {
    contents.shapeProblem = fmt::format("it has the wrong shape: {}({})", table_, own->second);
  }
  return Reading::Done;
}

SqliteIntStore::Reading SqliteIntStore::readRows(sqlite3* db, TableContents& contents, int& rc,
                                                 std::string& problem) const {
  // Every sound row is read; each damaged one is counted, and the first few
  // are told.
  const std::string select = fmt::format("SELECT key, value FROM \"{}\"", table_);
  rc = forEachRow(db, select.c_str(), [&](sqlite3_stmt* row) {
    std::string damage;
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, 0));
      const int size = sqlite3_column_bytes(row, 0);
      std::string shown = bytes ? "x'" : "NULL";
      for (int i = 0; bytes && i < size && i < 16; ++i) shown += fmt::format("{:02x}", bytes[i]);
      if (bytes) shown += size > 16 ? "...'" : "'";
      damage = fmt::format("a key that is not text: {}", shown);
    } else if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
      damage = fmt::format("the value of '{}' is not an integer", columnText(row, 0));
    } else {
      const sqlite3_int64 value = sqlite3_column_int64(row, 1);
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        damage = fmt::format("the value of '{}' is outside the 32-bit range: {}",
                             columnText(row, 0), value);
      } else {
        contents.values.setInt(columnText(row, 0), static_cast<std::int32_t>(value));
      }
    }
    if (!damage.empty()) {
      ++contents.damagedRows;
      if (contents.damage.size() < kDescribedRows) contents.damage.push_back(std::move(damage));
    }
    return true;
  });
  if (rc != SQLITE_OK) {
    problem = "reading its values failed";
    return Reading::Failed;
  }
  return Reading::Done;
}

SqliteIntStore::Opening SqliteIntStore::open(bool fileExisted, std::string& problem) {
  // A folder (or a device, a socket...) where the file should be.
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    problem =
        fs::is_directory(status) ? "it is not a file: a folder has its name" : "it is not a file";
    return Opening::Unusable;
  }

  sqlite3* raw = nullptr;
  const int openRc =
      sqlite3_open_v2(path_.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (db) sqlite3_extended_result_codes(db.get(), 1);
  bool read = false;
  const auto failed = [&](int rc, std::string_view doing) {
    problem = openFailure(db.get(), rc, doing);
    if (fileExisted && isDamage(rc)) return Opening::Damaged;
    return read ? Opening::Unusable : Opening::Unreadable;
  };
  if (openRc != SQLITE_OK) {
    return failed(db ? sqlite3_extended_errcode(db.get()) : openRc, "opening it failed");
  }
  // A sibling store on another thread may be writing the same file.
  sqlite3_busy_handler(db.get(), &SqliteIntStore::waitWhileBusy, &patience_);

  // Until the file has passed its checks, closing must not fold its journal
  // into it: a damaged file is moved aside exactly as it was found.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  TableContents contents;
  int rc = SQLITE_OK;
  std::string doing;
  switch (readContents(db.get(), contents, rc, doing)) {
    case Reading::Failed:
      return failed(rc, doing);
    case Reading::Damaged:
      problem = doing;
      return Opening::Damaged;
    case Reading::Foreign:
      problem = doing;
      return Opening::Unusable;
    case Reading::Done:
      break;
  }

  // The file is sound: from here on a failure leaves it untouched and the
  // sound values are served from memory.
  values_ = std::move(contents.values);
  read = true;
  const std::string damage = contents.summary(table_);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    problem = "it is read-only";
    if (!damage.empty()) problem += "; " + damage + ", not read";
    return Opening::Unusable;
  }
  std::string journal;
  rc = useTheWalJournal(db.get(), journal);
  if (rc != SQLITE_OK) return failed(rc, "switching it to the WAL journal failed");
  // A commit appends to the log without syncing it; the checkpoints, on
  // their own thread, do the syncing (see the opening comment).
  if (sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return failed(sqlite3_extended_errcode(db.get()), "preparing it failed");
  }
  if (!damage.empty() && !setDamageAside(db.get(), contents, problem)) return Opening::Unusable;
  Statement upsert;
  if (const char* doing = prepareTheWrite(db.get(), upsert)) {
    return failed(sqlite3_extended_errcode(db.get()), doing);
  }
  db_ = std::move(db);
  upsert_ = std::move(upsert);
  startCheckpoints(journal == "wal");
  return Opening::Ready;
}

const char* SqliteIntStore::prepareTheWrite(sqlite3* db, Statement& upsert) const {
  if (sqlite3_exec(db, createTableSql(table_).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return "preparing it failed";
  }
  sqlite3_stmt* raw = nullptr;
  const std::string text = upsertSql(table_);
  const int rc = sqlite3_prepare_v3(db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  upsert.reset(raw);
  return rc == SQLITE_OK ? nullptr : "preparing its write failed";
}

std::string SqliteIntStore::openFailure(sqlite3* db, int rc, std::string_view doing) const {
  int systemError = db ? sqlite3_system_errno(db) : 0;
  // A failed open reports the last of SQLite's attempts (often "no such
  // file" after a refused create); the file system knows the first reason.
  if ((rc & 0xff) == SQLITE_CANTOPEN) {
    if (const int refused = accessError(path_); refused != 0) systemError = refused;
  }
  std::string reason = describeFailure(rc, systemError);
  if (reason == "permission denied" && folderIsReadOnly(path_)) reason = "its folder is read-only";
  return fmt::format("{} ({}: {})", reason, doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

int SqliteIntStore::useTheWalJournal(sqlite3* db, std::string& journal) const {
  const int rc = forEachRow(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* row) {
    journal = columnText(row, 0);
    return false;
  });
  if (rc != SQLITE_OK) return rc;
  if (journal != "wal") {
    Log::warning(fmt::format("Save file '{}' keeps the '{}' journal: WAL is not available here.",
                             path_.string(), journal),
                 path_.string());
  }
  return SQLITE_OK;
}

bool SqliteIntStore::setDamageAside(sqlite3* db, const TableContents& contents,
                                    std::string& problem) const {
  const bool wholeTable = !contents.shapeProblem.empty();
  const std::string side = setAside(db, wholeTable, problem);
  if (side.empty()) return false;
  if (wholeTable) {
    Log::error(fmt::format("The {} table of save file '{}' is damaged ({}); it is kept in the "
                           "file as '{}' and {} starts again empty. The file and its other "
                           "tables are left as they are.",
                           table_, path_.string(), contents.shapeProblem, side, table_),
               path_.string());
  } else {
    Log::error(fmt::format("The {} table of save file '{}' holds {} damaged row(s) ({}); they "
                           "are kept in the file as '{}', and its {} sound value(s) are read "
                           "and kept where they are.",
                           table_, path_.string(), contents.damagedRows, contents.rows(), side,
                           values_.size()),
               path_.string());
  }
  return true;
}

void SqliteIntStore::startCheckpoints(bool wal) {
  if (wal) {
    // The connection's own checkpoints would run on the writing thread;
    // the hook replaces them with the checkpointer's.
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_VFS_POINTER, &vfs);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_, vfs && vfs->zName ? vfs->zName : "",
                                                      kCheckpointFrames);
    sqlite3_wal_hook(
        db_.get(),
        [](void* checkpointer, sqlite3*, const char*, int frames) {
          static_cast<WalCheckpointer*>(checkpointer)->committed(frames);
          return SQLITE_OK;
        },
        checkpointer_.get());
  } else {
    sqlite3_exec(db_.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  }
}

bool SqliteIntStore::readWithoutWriting(std::string& problem) {
  if (!pathTaken(path_.string())) return false;
  // First as any reader, with the log the file may still have; then, where
  // a reader cannot even start (no log index can be made in a read-only
  // folder or on a full disk), as a file that nothing changes: what was
  // folded into it at the last close.
  for (const char* how : {"?mode=ro", "?immutable=1"}) {
    sqlite3* raw = nullptr;
    const std::string uri = fileUri(path_) + how;
    const int openRc = sqlite3_open_v2(
        uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (openRc != SQLITE_OK) continue;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_handler(db.get(), &SqliteIntStore::waitWhileBusy, &patience_);
    TableContents contents;
    int rc = SQLITE_OK;
    std::string what;
    switch (readContents(db.get(), contents, rc, what)) {
      case Reading::Failed:
        continue;
      case Reading::Damaged:
        problem += fmt::format("; it is also damaged ({}), and left as it is", what);
        return false;
      case Reading::Foreign:
        return false;
      case Reading::Done:
        break;
    }
    values_ = std::move(contents.values);
    if (const std::string damage = contents.summary(table_); !damage.empty()) {
      problem += "; " + damage + ", not read";
    }
    return true;
  }
  return false;
}

std::string SqliteIntStore::setAside(sqlite3* db, bool wholeTable, std::string& problem) const {
  const auto failed = [&](std::string_view doing) {
    const int rc = sqlite3_extended_errcode(db);
    problem = fmt::format("{} (setting the damage of its {} table aside failed while {}: {})",
                          describeFailure(rc, sqlite3_system_errno(db)), table_, doing,
                          sqlite3_errmsg(db));
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return std::string();
  };
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed("starting");
  }
  const std::string stem = fmt::format(
      "{}_damaged_{}", table_, tableStamp(clock_ ? clock_() : std::chrono::system_clock::now()));
  std::string side;
  for (int n = 0; n < 10000 && side.empty(); ++n) {
    const std::string name = n == 0 ? stem : fmt::format("{}_{}", stem, n);
    bool taken = false;
    const std::string lookup =
        fmt::format("SELECT 1 FROM sqlite_master WHERE lower(name) = '{}'", name);
    if (forEachRow(db, lookup.c_str(), [&](sqlite3_stmt*) {
          taken = true;
          return false;
        }) != SQLITE_OK) {
      return failed("looking for a free name");
    }
    if (!taken) side = name;
  }
  if (side.empty()) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    problem = fmt::format("every side name for the damage of its {} table is taken", table_);
    return {};
  }
  // The side table of damaged rows has no column types, so that every row
  // is kept exactly as it was.
  const std::string move =
      wholeTable ? fmt::format("ALTER TABLE \"{0}\" RENAME TO \"{1}\"; {2}", table_, side,
                               createTableSql(table_))
                 : fmt::format(
                       "CREATE TABLE \"{1}\" (key, value); "
                       "INSERT INTO \"{1}\" SELECT key, value FROM \"{0}\" WHERE {2}; "
                       "DELETE FROM \"{0}\" WHERE {2}",
                       table_, side, kDamagedRow);
  if (sqlite3_exec(db, move.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed(wholeTable ? "renaming it" : "moving its damaged rows");
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed("committing");
  }
  return side;
}

}  // namespace engine
