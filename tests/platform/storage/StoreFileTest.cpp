/*
 * Gives each test a fresh temporary folder and offers helpers that read or write raw bytes, run
 * SQL over a separate connection, and run a function in a forked child without root rights. SetUp
 * fills dir_, and TearDown deletes the whole tree under it. The static helpers keep no state
 * between calls and work on the full paths they are given. The child's answer travels back through
 * a pipe as plain text, where a leading mark byte tells a skip from a result.
 */
#include "StoreFileTest.h"

#include <grp.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <fstream>
#include <iterator>

void StoreFileTest::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "stagestrike-store-XXXXXX").string();
  // mkdtemp replaces the six X characters inside pattern itself, so dir_ is set only afterwards.
  // If it fails, dir_ stays empty and TearDown has nothing to remove.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a folder from " << pattern;
  dir_ = pattern;
}

void StoreFileTest::TearDown() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  EXPECT_FALSE(ec) << "cannot remove " << dir_ << ": " << ec.message();
}

std::vector<std::string> StoreFileTest::logged(engine::LogLevel level,
                                               std::string_view text) const {
  std::vector<std::string> found;
  for (const std::string& message : log_->messages(level)) {
    if (message.find(text) != std::string::npos) found.push_back(message);
  }
  return found;
}

std::string StoreFileTest::readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StoreFileTest::writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Closing first flushes the buffer, so a late write error such as a full disk is caught here
  // too.
  ASSERT_TRUE(out) << "cannot write " << path;
}

std::vector<std::string> StoreFileTest::query(const std::filesystem::path& path,
                                              const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const char* next = sql.c_str();
  while (rc == SQLITE_OK && *next != '\0') {
    sqlite3_stmt* statement = nullptr;
    // Prepares one statement and moves next past it, so "SELECT 1; SELECT 2" takes two passes and
    // gives {"1", "2"}. Trailing blanks yield a null statement, which is skipped.
    rc = sqlite3_prepare_v2(db, next, -1, &statement, &next);
    while (rc == SQLITE_OK && statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      rows.emplace_back(text ? text : "NULL");
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(statement);
  }
  if (rc != SQLITE_OK) {
    ADD_FAILURE() << "'" << sql << "' on " << path << " failed: " << sqlite3_errmsg(db);
    // Drops rows already collected, so a caller never sees a partial result.
    rows = {std::string("error: ") + sqlite3_errmsg(db)};
  }
  sqlite3_close(db);
  return rows;
}

namespace {

constexpr uid_t kNobody = 65534;
constexpr char kSkipMark = '\x01';

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace

std::string StoreFileTest::inChildAsOrdinaryUser(const std::function<std::string()>& body,
                                                 std::string& skipped) {
  skipped.clear();
  int fds[2];
  if (::pipe(fds) != 0) return std::string("child: no pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) return std::string("child: no fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(fds[0]);
    std::string result;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      result = kSkipMark + std::string("running as root, and cannot become an ordinary user: ") +
               std::strerror(errno);
    } else {
      try {
        result = body();
      } catch (const std::exception& error) {
        result = std::string("child: threw: ") + error.what();
      }
    }
    writeAll(fds[1], result);
    ::close(fds[1]);
    // _exit skips exit handlers and the stdio buffers copied from the parent, which could
    // otherwise print the same output twice.
    _exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[4096];
  // Drains the pipe before waitpid, since a child with a long result would block in write while
  // the parent waited for it to end.
  for (;;) {
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child: ended abnormally (status " + std::to_string(status) + ")";
  }
  if (!result.empty() && result[0] == kSkipMark) {
    skipped = result.substr(1);
    return {};
  }
  return result;
}
