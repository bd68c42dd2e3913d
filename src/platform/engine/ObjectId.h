// `ObjectId`: who an engine object is, independent of where it lives.
//
// Every object gets the next number from one process-wide counter when it is
// made (a copy is a new object and gets a new number), and numbers are never
// handed out twice. The host frees a destroyed object's memory at the end of
// the frame and a later object may be built at the very same address, so an
// address says nothing about identity once its object is gone; an ObjectId
// does. The empty id (0) belongs to no object.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>  // also declares std::hash, without all of <functional>
#include <ostream>

namespace engine {

class ObjectId {
 public:
  constexpr ObjectId() = default;

  // A number no object has had before.
  static ObjectId next() noexcept {
    return ObjectId(counter.fetch_add(1, std::memory_order_relaxed));
  }

  constexpr std::uint64_t value() const noexcept { return value_; }
  constexpr bool empty() const noexcept { return value_ == 0; }

  friend constexpr bool operator==(ObjectId, ObjectId) noexcept = default;
  friend constexpr auto operator<=>(ObjectId, ObjectId) noexcept = default;
  friend std::ostream& operator<<(std::ostream& out, ObjectId id) {
    return out << "object#" << id.value_;
  }

 private:
  constexpr explicit ObjectId(std::uint64_t value) : value_(value) {}

  // Objects are made on the main thread, but a number must never repeat even
  // if one is made elsewhere (a test's helper thread, say).
  static inline std::atomic<std::uint64_t> counter{1};

  std::uint64_t value_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  std::size_t operator()(engine::ObjectId id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value());
  }
};
