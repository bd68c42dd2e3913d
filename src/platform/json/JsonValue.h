// The JSON reader: a parsed document and read-only views of its values.
// Reading a member that is absent gives the caller's default (as a record
// read from JSON keeps its own value for a missing field); a member of the
// wrong type raises `JsonError` naming the source and the member's path
// ("client.json: lightColorScheme.main: expected a string, got 12").
// Values are cheap to copy (they share the document) and immutable.
//
// Limits, for text from anywhere: arrays and objects nest at most
// `kMaxDepth` (64) deep, deeper text is refused before anything is built;
// a message shows at most `kExcerptLength` (40) characters of a value, an
// array or object only as its size. A number beyond the range of a double
// ("1e400") does not fail the document: it counts as a number, and raises
// only when it is read as one, so a member the game never reads cannot
// spoil the rest. Nothing of the text goes unread: a NUL byte is refused
// (after the document, as trailing content), and so is a member given twice
// in one object, naming both lines. Every failure is a `JsonError` naming
// the source.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonValue {
 public:
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kExcerptLength = 40;

  // Parses `text`; raises `JsonError` with `source`, line and column when it
  // is not JSON, and with the member's path and both lines for a member
  // given twice.
  static JsonValue Parse(std::string_view text, std::string source = "JSON");
  // Reads and parses a file; raises `JsonError` naming it when it cannot be
  // read or parsed.
  static JsonValue ParseFile(const std::string& path);

  bool isNull() const;
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isBoolean() const;
  bool isNumber() const;  // also a number beyond the range of a double

  // The member's path from the document's root, "" for the root itself.
  const std::string& path() const { return path_; }
  const std::string& source() const;

  // Members of an object (raises `JsonError` when this is not an object).
  bool has(std::string_view key) const;
  JsonValue member(std::string_view key) const;  // raises when absent
  std::vector<std::string> keys() const;

  // Elements of an array (raises `JsonError` when this is not an array); an
  // element's path is the array's with "[index]" ("enemies[2]").
  std::size_t size() const;
  JsonValue at(std::size_t index) const;  // raises when out of range
  std::vector<JsonValue> elements() const;

  // Typed members: `fallback` when absent; `JsonError` when of another type,
  // or a number out of range (beyond a double; for `integer`, beyond 64-bit).
  // A member holding null counts as absent for the optional string.
  std::optional<std::string> optionalString(std::string_view key) const;
  std::string string(std::string_view key, std::string fallback) const;
  bool boolean(std::string_view key, bool fallback) const;
  std::int64_t integer(std::string_view key, std::int64_t fallback) const;
  double number(std::string_view key, double fallback) const;

  // This value itself, typed.
  std::string asString() const;
  bool asBoolean() const;
  double asNumber() const;

  // The value written back as compact JSON text.
  std::string dump() const;

  // `text` as a JSON string literal, quotes and escapes included.
  static std::string Quote(std::string_view text);

 private:
  struct Document;
  JsonValue(std::shared_ptr<const Document> document, const void* node, std::string path);
  [[noreturn]] void fail(std::string_view what) const;
  std::string childPath(std::string_view key) const;
  // The member's node, or null when absent.
  const void* find(std::string_view key) const;

  std::shared_ptr<const Document> document_;
  const void* node_ = nullptr;  // a nlohmann::json inside `document_`
  std::string path_;
};

}  // namespace engine
