/*
 * Backs the save store's opening and its handling of damage with small file system helpers. The
 * probes ask the system whether names exist and what this process may do, and answer with a flag
 * or an errno value. To set a damaged file aside, a time stamp gives the candidate name, every
 * name the move would use is checked, and then the main file moves before its companions. No state
 * is kept between calls.
 */
#include "platform/storage/SaveFileSystem.h"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>

namespace engine::savefile {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps next to a database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-shm", "-journal"};

// Moves `from` to `to` unless `to` exists; returns 0 or an errno value.
// A hard link fails atomically when the name is taken; where links are not
// supported (some file systems, folders) a checked rename is used instead.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    // Saved first, since the cleanup below may change errno. Dropping the new link leaves the file
    // under its old name only.
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  const int linkError = errno;
  if (linkError == EEXIST) return EEXIST;
  // Unlike link, rename replaces an existing file, so the name is looked up first.
  if (pathTaken(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string fileUri(const fs::path& path) {
  std::string uri = "file:";
  for (const char c : path.string()) {
    // As a plain char, a byte above 127 could be negative and format wrongly. A space becomes %20,
    // and a '?' becomes %3F, so it cannot start the query that readWithoutWriting appends.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '_' ||
                       c == '-' || c == '~';
    uri += plain ? std::string(1, c) : fmt::format("%{:02X}", byte);
  }
  return uri;
}

std::string utcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::string tableStamp(std::chrono::system_clock::time_point when) {
  std::string stamp = utcStamp(when);
  for (char& c : stamp) {
    if (c == '-') c = '_';
  }
  return stamp;
}

bool folderIsReadOnly(const fs::path& path) {
  // A bare file name has an empty parent, which access would refuse, so the current folder stands
  // in.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return ::access(folder.c_str(), W_OK) != 0;
}

int accessError(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return ::access(folder.c_str(), W_OK) == 0 ? 0 : errno;
}

bool pathTaken(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

std::filesystem::path moveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point when, std::string& problem) {
  const std::string from = file.string();
  const std::string stem = from + ".corrupt-" + utcStamp(when);
  for (int n = 0; n < 10000; ++n) {
    const std::string to = n == 0 ? stem : fmt::format("{}-{}", stem, n);
    // The companion names must be free too, or SQLite could take a stray log for the moved file's
    // own. A taken stem is followed by stem-1, then stem-2.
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
      // EEXIST ends the move here instead of trying the next number, because the main file already
      // has its new name.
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

}  // namespace engine::savefile
