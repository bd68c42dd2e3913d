// The other common way to keep a game's preferences: every value in one
// small text file ("key value" lines), rewritten whole on every write to a
// temporary file that is synced and renamed over the old one. Kept here as
// the yardstick the durable store's write is measured against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/storage/IntStore.h"

class RewriteFileIntStore final : public engine::IntStore {
 public:
  // Reads `path` when it exists. Throws std::runtime_error when a write fails.
  explicit RewriteFileIntStore(std::filesystem::path path);

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  // Rewrites the whole file: temporary file, fsync, rename.
  void setInt(std::string_view key, std::int32_t value) override;
  bool hasKey(std::string_view key) const override;

 private:
  std::filesystem::path path_;
  std::map<std::string, std::int32_t, std::less<>> values_;
};
