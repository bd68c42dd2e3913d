// One key of the stored player data with the value a read gives while the key
// is absent. Reads and writes go to the running host's integer store.
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class StoredKey {
 public:
  constexpr StoredKey(std::string_view name, std::int32_t fallback)
      : name_(name), fallback_(fallback) {}

  constexpr std::string_view name() const { return name_; }
  constexpr std::int32_t fallback() const { return fallback_; }

  std::int32_t Read() const;
  void Write(std::int32_t value) const;
  bool Exists() const;

 private:
  std::string_view name_;
  std::int32_t fallback_;
};

}  // namespace game
