#include "platform/storage/SaveFileLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// One lock per file and process, shared by its stores.
struct HeldLock {
  int fd = -1;
  int holders = 0;
  pid_t owner = 0;  // the process that took it; a forked child's copy is not its own
};

std::mutex& locksMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, HeldLock>& heldLocks() {
  static std::map<std::string, HeldLock> locks;
  return locks;
}

std::string lockKey(const fs::path& lockFile) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(lockFile, ec), ec);
  return ec ? lockFile.string() : canonical.string();
}

bool sameFile(int fd, const fs::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The process id the holder wrote in the lock file, or 0.
long holderOf(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
    pid = pid * 10 + (text[i] - '0');
  }
  return pid;
}

void writeOwner(int fd) {
  const std::string text = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t wrote = ::pwrite(fd, text.data(), text.size(), 0);
  }
}

// Why the lock file could not be opened, in the player's words.
std::string openProblem(const fs::path& lockFile, int error) {
  const fs::path folder = lockFile.has_parent_path() ? lockFile.parent_path() : fs::path(".");
  if (error == EROFS) return "it is read-only (a read-only file system)";
  if ((error == EACCES || error == EPERM) && ::access(folder.c_str(), W_OK) != 0)
    return "its folder is read-only";
  return fmt::format("its lock file '{}' cannot be opened: {}", lockFile.string(),
                     std::strerror(error));
}

}  // namespace

fs::path SaveFileLock::lockFile(const fs::path& saveFile) {
  fs::path lock = saveFile;
  lock += ".lock";
  return lock;
}

SaveFileLock::SaveFileLock(const fs::path& saveFile) {
  const fs::path path = lockFile(saveFile);
  const std::string key = lockKey(path);
  const std::lock_guard guard(locksMutex());
  auto& locks = heldLocks();
  if (auto held = locks.find(key); held != locks.end()) {
    if (held->second.owner == ::getpid()) {
      ++held->second.holders;
      key_ = key;
      return;
    }
    // Inherited through fork(): the parent's, not this process's.
    locks.erase(held);
  }

  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = fd >= 0;
    const int refused = errno;
    // A lock file of another user may still be read, and locked.
    if (fd < 0 && refused == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      problem_ = openProblem(path, refused);
      return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) {
        const long holder = holderOf(fd);
        problem_ = holder > 0 ? fmt::format("it is in use by another game (process {})", holder)
                              : std::string("it is in use by another game");
      } else {
        problem_ = fmt::format("its lock file '{}' cannot be locked: {}", path.string(),
                               std::strerror(error));
      }
      ::close(fd);
      return;
    }
    // The holder before may have removed the file between its open and
    // this lock: the lock must be on the file that has the name.
    if (!sameFile(fd, path)) {
      ::close(fd);
      continue;
    }
    if (writable) writeOwner(fd);
    locks[key] = HeldLock{fd, 1, ::getpid()};
    key_ = key;
    return;
  }
}

SaveFileLock::~SaveFileLock() {
  if (key_.empty()) return;
  const std::lock_guard guard(locksMutex());
  auto& locks = heldLocks();
  const auto held = locks.find(key_);
  if (held == locks.end() || --held->second.holders > 0) return;
  // Removed while still locked, so nobody takes a lock on a file that is
  // about to lose its name.
  const fs::path path(key_);
  if (sameFile(held->second.fd, path)) ::unlink(path.c_str());
  ::close(held->second.fd);
  locks.erase(held);
}

bool SaveFileLock::held() const {
  return !key_.empty();
}

bool SaveFileLock::shared() const {
  if (key_.empty()) return false;
  const std::lock_guard guard(locksMutex());
  const auto held = heldLocks().find(key_);
  return held != heldLocks().end() && held->second.holders > 1;
}

const std::string& SaveFileLock::problem() const {
  return problem_;
}

}  // namespace engine
