// The game's access to the host's persistent integer store of the running
// engine. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class StoredData {
 public:
  static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
  static void setInt(std::string_view key, std::int32_t value);
  static bool hasKey(std::string_view key);
};

}  // namespace engine
