// An integer store held in memory only: nothing reaches the disk, and the
// values live exactly as long as the object. Used by unit tests and as the
// read copy inside the durable store. Main thread only, like every store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/storage/IntStore.h"

namespace engine {

class MemoryIntStore final : public IntStore {
 public:
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  bool hasKey(std::string_view key) const override;
  // How many keys it holds.
  std::size_t size() const;

 private:
  // std::less<> lets a string_view look up a key without building a string.
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace engine
