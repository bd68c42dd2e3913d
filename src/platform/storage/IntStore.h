// The host's persistent integer store: text keys to 32-bit signed integers.
//
// A write is visible to the next read at once and, for the durable store,
// has left the process when `setInt` returns: it survives the process being
// killed. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class IntStore {
 public:
  virtual ~IntStore() = default;

  // The stored value, or `fallback` when the key is absent.
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;

  // A good moment to make the saved values safe on the disk (a pause, a
  // level's end, quitting): a store that keeps a log to fold into its file
  // starts that now, without waiting for it. Nothing to do for the others.
  virtual void flushSoon() {}
};

}  // namespace engine
