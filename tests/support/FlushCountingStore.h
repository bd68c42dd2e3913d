// An in-memory store that counts the moments it is asked to make its values
// safe on the disk (`flushSoon`), so a test can check when the game asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/storage/IntStore.h"
#include "platform/storage/MemoryIntStore.h"

namespace testing_support {

class FlushCountingStore final : public engine::IntStore {
 public:
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
    return values_.getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override { values_.setInt(key, value); }
  bool hasKey(std::string_view key) const override { return values_.hasKey(key); }
  void flushSoon() override { ++flushes; }

  // Gives `host` a fresh counting store and returns it (the host owns it).
  static FlushCountingStore& installIn(engine::Engine& host) {
    auto store = std::make_unique<FlushCountingStore>();
    FlushCountingStore& kept = *store;
    host.setStore(std::move(store));
    return kept;
  }

  int flushes = 0;

 private:
  engine::MemoryIntStore values_;
};

}  // namespace testing_support
