#include "platform/storage/SqliteIntStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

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
// How long a write waits for another connection to the same file.
constexpr int kBusyTimeoutMs = 5000;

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

// Files SQLite keeps next to a database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-shm", "-journal"};

// Failures that say nothing about the file itself: it is left where it is.
bool isTransient(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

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

std::string utcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool pathTaken(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

// Moves `from` to `to` unless `to` exists; returns 0 or an errno value.
// A hard link fails atomically when the name is taken; where links are not
// supported (some file systems, folders) a checked rename is used instead.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  const int linkError = errno;
  if (linkError == EEXIST) return EEXIST;
  if (pathTaken(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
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
    : path_(std::move(path)), table_(checkedTable(std::move(table))), clock_(clock) {
  const std::string name = path_.string();
  std::string problem;
  Opening result = Opening::Unusable;
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    problem = fmt::format("its folder cannot be created: {}", ec.message());
  } else {
    result = open(pathTaken(name), problem);
  }

  if (result == Opening::Damaged) {
    Log::error(fmt::format("Save file '{}' is damaged ({}); starting again from an empty store.",
                           name, problem),
               name);
    const fs::path moved = moveAside(problem);
    if (moved.empty()) {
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
  if (result == Opening::Unusable) {
    Log::error(fmt::format("Save file '{}' cannot be used ({}); values are kept in memory only "
                           "until the game closes.",
                           name, problem),
               name);
  }
}

SqliteIntStore::~SqliteIntStore() = default;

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

void SqliteIntStore::setInt(std::string_view key, std::int32_t value) {
  values_.setInt(key, value);
  if (!upsert_) return;

  sqlite3_stmt* statement = upsert_.get();
  // An empty view may carry a null pointer, which SQLite would store as NULL.
  const char* text = key.empty() ? "" : key.data();
  int rc = sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  const std::string failure = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_.get());
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (failure.empty()) return;

  if (!sqlite3_get_autocommit(db_.get())) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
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
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!onRow(statement.get())) return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteIntStore::Opening SqliteIntStore::open(bool fileExisted, std::string& problem) {
  sqlite3* raw = nullptr;
  const int openRc =
      sqlite3_open_v2(path_.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  const auto failed = [&](int rc, std::string_view doing) {
    problem = fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    return fileExisted && !isTransient(rc) ? Opening::Damaged : Opening::Unusable;
  };
  if (openRc != SQLITE_OK) return failed(openRc, "opening it failed");
  // A sibling store on another thread may be writing the same file.
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  // Until the file has passed its checks, closing must not fold its journal
  // into it: a damaged file is moved aside exactly as it was found.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::string verdict;
  int rc = forEachRow(db.get(), "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    verdict = columnText(row, 0);
    return false;
  });
  if (rc != SQLITE_OK) return failed(rc, "reading it failed");
  if (verdict != "ok") {
    problem = fmt::format("it fails the quick check: {}", verdict);
    return Opening::Damaged;
  }

  // Every table with its columns: ours, a sibling store's of the same
  // shape, or something else.
  std::map<std::string, std::string> shapes;
  rc = forEachRow(db.get(),
                  "SELECT m.name, p.name, p.type, p.pk FROM sqlite_master AS m, "
                  "pragma_table_info(m.name) AS p WHERE m.type = 'table' ORDER BY m.name, p.cid",
                  [&](sqlite3_stmt* row) {
                    std::string& shape = shapes[columnText(row, 0)];
                    shape += fmt::format("{}{} {}{}", shape.empty() ? "" : ", ", columnText(row, 1),
                                         upperCase(columnText(row, 2)),
                                         sqlite3_column_int(row, 3) != 0 ? " PRIMARY KEY" : "");
                    return true;
                  });
  if (rc != SQLITE_OK) return failed(rc, "reading its tables failed");
  const auto own = shapes.find(table_);
  const bool hasTable = own != shapes.end();
  if (!hasTable && !shapes.empty()) {
    bool holdsSibling = false;
    std::string tables;
    for (const auto& [name, shape] : shapes) {
      holdsSibling = holdsSibling || shape == kExpectedShape;
      tables += (tables.empty() ? "" : ", ") + name;
    }
    if (!holdsSibling) {
      problem = fmt::format("it holds no {} table, only: {}", table_, tables);
      return Opening::Damaged;
    }
  }

  MemoryIntStore loaded;
  if (hasTable) {
    if (own->second != kExpectedShape) {
      problem = fmt::format("its table has the wrong shape: {}({})", table_, own->second);
      return Opening::Damaged;
    }

    bool badRow = false;
    const std::string select = fmt::format("SELECT key, value FROM \"{}\"", table_);
    rc = forEachRow(db.get(), select.c_str(), [&](sqlite3_stmt* row) {
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        problem = "it holds a key that is not text";
      } else if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        problem = fmt::format("the value of '{}' is not an integer", columnText(row, 0));
      } else {
        const sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
          problem = fmt::format("the value of '{}' is outside the 32-bit range: {}",
                                columnText(row, 0), value);
        } else {
          loaded.setInt(columnText(row, 0), static_cast<std::int32_t>(value));
          return true;
        }
      }
      badRow = true;
      return false;
    });
    if (rc != SQLITE_OK) return failed(rc, "reading its values failed");
    if (badRow) return Opening::Damaged;
  }

  // The file is sound: from here on a failure leaves it untouched and the
  // values read so far are served from memory.
  values_ = std::move(loaded);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    problem = "it is read-only";
    return Opening::Unusable;
  }
  std::string journal;
  rc = forEachRow(db.get(), "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* row) {
    journal = columnText(row, 0);
    return false;
  });
  if (rc != SQLITE_OK) {
    problem = fmt::format("switching it to the WAL journal failed: {}", sqlite3_errmsg(db.get()));
    return Opening::Unusable;
  }
  if (journal != "wal") {
    Log::warning(fmt::format("Save file '{}' keeps the '{}' journal: WAL is not available here.",
                             path_.string(), journal),
                 path_.string());
  }
  if (sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db.get(), createTableSql(table_).c_str(), nullptr, nullptr, nullptr) !=
          SQLITE_OK) {
    problem = fmt::format("preparing it failed: {}", sqlite3_errmsg(db.get()));
    return Opening::Unusable;
  }
  sqlite3_stmt* upsert = nullptr;
  const std::string upsertText = upsertSql(table_);
  if (sqlite3_prepare_v3(db.get(), upsertText.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &upsert,
                         nullptr) != SQLITE_OK) {
    problem = fmt::format("preparing its write failed: {}", sqlite3_errmsg(db.get()));
    sqlite3_finalize(upsert);
    return Opening::Unusable;
  }
  db_ = std::move(db);
  upsert_.reset(upsert);
  return Opening::Ready;
}

std::filesystem::path SqliteIntStore::moveAside(std::string& problem) const {
  const std::string from = path_.string();
  const std::string stem =
      from + ".corrupt-" + utcStamp(clock_ ? clock_() : std::chrono::system_clock::now());
  for (int n = 0; n < 10000; ++n) {
    const std::string to = n == 0 ? stem : fmt::format("{}-{}", stem, n);
    bool taken = pathTaken(to);
    for (const std::string_view companion : kCompanions) {
      taken = taken || pathTaken(to + std::string(companion));
    }
    if (taken) continue;

    const int error = moveWithoutReplacing(from, to);
    if (error == EEXIST) continue;  // taken between the check and the move
    if (error != 0) {
      problem =
          fmt::format("moving it to '{}' failed: {}", to, std::generic_category().message(error));
      return {};
    }
    for (const std::string_view suffix : kCompanions) {
      const std::string companion = from + std::string(suffix);
      if (!pathTaken(companion)) continue;
      const int companionError = moveWithoutReplacing(companion, to + std::string(suffix));
      if (companionError != 0) {
        problem = fmt::format("moving '{}' failed: {}", companion,
                              std::generic_category().message(companionError));
        return {};
      }
    }
    return to;
  }
  problem = "every name for it is taken";
  return {};
}

}  // namespace engine
