// An in-memory store that also writes "key=value" into a shared journal for
// every write, so a test can check which keys were written and in what order
// (between other journaled events).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/IntStore.h"
#include "platform/storage/MemoryIntStore.h"

namespace testing_support {

class JournalStore final : public engine::IntStore {
 public:
  using Journal = std::shared_ptr<std::vector<std::string>>;

  explicit JournalStore(Journal journal) : journal_(std::move(journal)) {}
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
    return values_.getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override {
    journal_->push_back(std::string(key) + "=" + std::to_string(value));
    values_.setInt(key, value);
  }
  bool hasKey(std::string_view key) const override { return values_.hasKey(key); }

 private:
  Journal journal_;
  engine::MemoryIntStore values_;
};

}  // namespace testing_support
