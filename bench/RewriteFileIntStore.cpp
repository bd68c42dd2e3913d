/*
 * Keeps all values in a map and answers reads from it alone; the file is read once, in the
 * constructor. Each setInt() updates the map, then writes the whole of it out to a temporary file
 * that replaces the old one.
 */
#include "RewriteFileIntStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

RewriteFileIntStore::RewriteFileIntStore(std::filesystem::path path) : path_(std::move(path)) {
  // A missing file leaves the map empty. Reading stops at the first pair that does not parse, and
  // keys must hold no whitespace, since >> splits on it.
  std::ifstream in(path_);
  std::string key;
  std::int32_t value = 0;
  while (in >> key >> value) values_[key] = value;
}

std::int32_t RewriteFileIntStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

bool RewriteFileIntStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void RewriteFileIntStore::setInt(std::string_view key, std::int32_t value) {
  if (const auto found = values_.find(key); found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  // Keys 'a' = 1 and 'b' = -2 give the lines "a 1" and "b -2", in the map's key order.
  std::string text;
  for (const auto& [name, stored] : values_) {
    text += name;
    text += ' ';
    text += std::to_string(stored);
    text += '\n';
  }
  // The temporary sits beside the target, since rename cannot move a file across file systems.
  const std::string temporary = path_.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("open " + temporary + ": " + std::strerror(errno));
  std::size_t written = 0;
  // write() may take only part of the text, so the loop goes on from the offset reached.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw std::runtime_error("write " + temporary + ": " + std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or the final name could point at contents not
  // yet stored.
  if (::fsync(fd) != 0) {
    ::close(fd);
    throw std::runtime_error("fsync " + temporary + ": " + std::strerror(errno));
  }
  ::close(fd);
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    throw std::runtime_error("rename " + temporary + ": " + std::strerror(errno));
  }
}
