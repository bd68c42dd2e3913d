#include "platform/json/JsonValue.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/engine/OutsideText.h"

namespace engine {

using json = nlohmann::json;

struct JsonValue::Document {
  std::string source;
  json root;
};

namespace {

const json& nodeOf(const void* node) {
  return *static_cast<const json*>(node);
}

// A number too large for a double is kept as binary data holding its text:
// JSON text never makes binary values, so nothing else looks like one.
bool isUnusableNumber(const json& value) {
  return value.is_binary();
}

std::string unusableNumberText(const json& value) {
  const auto& bytes = value.get_binary();
  return std::string(bytes.begin(), bytes.end());
}

std::string typeName(const json& value) {
  if (value.is_number()) return "a number";
  if (isUnusableNumber(value)) return "a number beyond the range of a double";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  if (value.is_array()) return "an array";
  return "an object";
}

// At most `JsonValue::kExcerptLength` characters of a value, never the
// whole of a long one: arrays and objects are shown by their size only.
std::string shortText(const json& value) {
  constexpr std::size_t limit = JsonValue::kExcerptLength;
  if (value.is_array()) return "of " + std::to_string(value.size()) + " element(s)";
  if (value.is_object()) return "of " + std::to_string(value.size()) + " member(s)";
  if (isUnusableNumber(value)) return OutsideText::ForLog(unusableNumberText(value), limit);
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() <= limit)
      return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return json(text.substr(0, cut)).dump(-1, ' ', false, json::error_handler_t::replace) + "...";
  }
  return value.dump();
}

// `value` as compact JSON text, a number beyond the range of a double as it
// was written. Recursive, but a document nests at most `kMaxDepth` deep.
void writeText(const json& value, std::string& out) {
  if (isUnusableNumber(value)) {
    out += unusableNumberText(value);
  } else if (value.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      writeText(value[i], out);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ',';
      first = false;
      out += json(key).dump();
      out += ':';
      writeText(member, out);
    }
    out += '}';
  } else {
    out += value.dump();
  }
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

// Whether `token` is, all of it, a number as JSON writes one.
bool isNumberToken(std::string_view token) {
  std::size_t at = token.starts_with('-') ? 1 : 0;
  const std::size_t whole = digitsFrom(token, at);
  if (whole == 0 || (whole > 1 && token[at] == '0')) return false;
  at += whole;
  if (at < token.size() && token[at] == '.') {
    const std::size_t fraction = digitsFrom(token, at + 1);
    if (fraction == 0) return false;
    at += 1 + fraction;
  }
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
    const std::size_t exponent = digitsFrom(token, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == token.size();
}

// Whether the number `token` is beyond the range of a double. Only numbers
// with an exponent or of more than 300 characters can be.
bool overflowsDouble(std::string_view token) {
  if (token.size() <= 300 && token.find_first_of("eE") == std::string_view::npos) return false;
  // A well-formed number the library refuses is one it cannot hold.
  return isNumberToken(token) && !json::accept(token.begin(), token.end());
}

// A number too large for a double, found before parsing: the how-manieth
// scalar value (counted from 0 in the order of the text) it is, and its text.
struct UnusableNumber {
  std::size_t ordinal;
  std::string text;
};

// One pass over the text before the library sees it: refuses nesting
// deeper than `JsonValue::kMaxDepth` and a NUL byte outside a string (the
// library would take it for the end of the text and never read what
// follows), writes each number beyond the range of a double as null (which
// the library accepts) while noting where it was, and notes the line of
// every member name, in order, for the message about a member given twice.
// Text that is not JSON passes on unchanged otherwise, for the library to
// describe.
class Preparation {
 public:
  Preparation(std::string_view text, const std::string& source,
              std::vector<UnusableNumber>& unusable, std::vector<std::size_t>& keyLines)
      : text_(text), source_(source), unusable_(unusable), keyLines_(keyLines) {}

  // The text with the unusable numbers written as null; empty when there
  // were none.
  std::string Run() {
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '\0') RefuseNul();
      if (!IsSpace(c) && c != '"') last_ = c;
      if (c == '\n') {
        ++line_;
        lineStart_ = i_ + 1;
        ++i_;
      } else if (c == '{' || c == '[') {
        Open(c);
      } else if (c == '}' || c == ']') {
        if (depth_ > 0) --depth_;
        if (!open_.empty()) open_.pop_back();
        ++i_;
      } else if (c == '"') {
        String();
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        Number();
      } else if (c >= 'a' && c <= 'z') {
        while (i_ < text_.size() && text_[i_] >= 'a' && text_[i_] <= 'z') ++i_;
        ++ordinal_;
      } else {
        ++i_;
      }
    }
    if (unusable_.empty()) return {};
    prepared_.append(text_.substr(copied_));
    return prepared_;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  std::string Where() const {
    return "line " + std::to_string(line_) + ", column " + std::to_string(i_ - lineStart_ + 1);
  }

  [[noreturn]] void RefuseNul() const {
    if (depth_ == 0 && last_ != 0) {
      throw JsonError(source_ + ": not valid JSON: trailing content after the document at " +
                      Where() + ": a NUL byte, then " + std::to_string(text_.size() - i_ - 1) +
                      " more byte(s)");
    }
    throw JsonError(source_ + ": not valid JSON: a NUL byte at " + Where() +
                    " (JSON text holds none)");
  }

  void Open(char c) {
    if (++depth_ > JsonValue::kMaxDepth) {
      throw JsonError(source_ + ": nested deeper than " + std::to_string(JsonValue::kMaxDepth) +
                      " levels at " + Where());
    }
    open_ += c;
    ++i_;
  }

  // A string: a member name (its line noted) or a value.
  void String() {
    if (!open_.empty() && open_.back() == '{' && (last_ == '{' || last_ == ',')) {
      keyLines_.push_back(line_);
    }
    last_ = '"';
    ++i_;
    while (i_ < text_.size() && text_[i_] != '"') {
      if (text_[i_] == '\\') ++i_;
      if (i_ < text_.size() && text_[i_] == '\n') {  // not JSON; keep the lines right all the same
        ++line_;
        lineStart_ = i_ + 1;
      }
      ++i_;
    }
    ++i_;
    std::size_t next = i_;
    while (next < text_.size() && IsSpace(text_[next])) ++next;
    if (next >= text_.size() || text_[next] != ':') ++ordinal_;  // a value, not a key
  }

  // A number; one beyond the range of a double is written as null.
  void Number() {
    std::size_t end = i_;
    while (end < text_.size() &&
           std::string_view("0123456789+-.eE").find(text_[end]) != std::string_view::npos) {
      ++end;
    }
    const std::string_view token = text_.substr(i_, end - i_);
    if (overflowsDouble(token)) {
      prepared_.append(text_.substr(copied_, i_ - copied_));
      // Padded to the number's length: the library's line and column stay right.
      prepared_ += "null";
      prepared_.append(token.size() - 4, ' ');
      copied_ = end;
      unusable_.push_back({ordinal_, std::string(token)});
    }
    ++ordinal_;
    i_ = end;
  }

  std::string_view text_;
  const std::string& source_;
  std::vector<UnusableNumber>& unusable_;
  std::vector<std::size_t>& keyLines_;
  std::string prepared_;
  std::size_t copied_ = 0;  // text before this is in `prepared_`
  std::size_t ordinal_ = 0;
  int depth_ = 0;
  // '{' or '[' for each open container, at most `kMaxDepth` of them.
  std::string open_;
  // The last character outside strings and white space: a string right
  // after "{" or "," in an object is a member name.
  char last_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  std::size_t i_ = 0;
};

std::string prepare(std::string_view text, const std::string& source,
                    std::vector<UnusableNumber>& unusable, std::vector<std::size_t>& keyLines) {
  return Preparation(text, source, unusable, keyLines).Run();
}

// Builds the document from the library's events, without recursion, puts
// each number noted by `prepare` back as an unusable number, and refuses a
// member given twice in one object, naming the lines of both (the library
// would keep the last and drop the first unread).
class DocumentBuilder {
 public:
  DocumentBuilder(json& root, const std::string& source,
                  const std::vector<UnusableNumber>& unusable,
                  const std::vector<std::size_t>& keyLines)
      : root_(root), source_(source), unusable_(unusable), keyLines_(keyLines) {}

  bool null() { return scalar(json(nullptr)); }
  bool boolean(bool value) { return scalar(json(value)); }
  bool number_integer(json::number_integer_t value) { return scalar(json(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return scalar(json(value)); }
  bool number_float(json::number_float_t value, const std::string&) { return scalar(json(value)); }
  bool string(std::string& value) { return scalar(json(std::move(value))); }
  bool binary(json::binary_t& value) { return scalar(json::binary(std::move(value))); }

  bool start_object(std::size_t) {
    open(json::object());
    return true;
  }
  bool key(std::string& name) {
    json& object = *stack_.back();
    // `prepare` found every name the library reports, in the same order.
    const std::size_t line = keys_ < keyLines_.size() ? keyLines_[keys_] : 0;
    ++keys_;
    const auto earlier = object.find(name);
    if (earlier != object.end()) {
      const auto first = lineOfKey_.find(&*earlier);
      throw JsonError(source_ + ": " + pathTo(name) + ": given twice, on line " +
                      std::to_string(first == lineOfKey_.end() ? 0 : first->second) +
                      " and on line " + std::to_string(line));
    }
    member_ = &object[name];
    lineOfKey_.emplace(member_, line);
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open(json::array());
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }

  [[noreturn]] bool parse_error(std::size_t, const std::string&, const json::exception& error) {
    // The library's message reads "[json.exception.parse_error.101] parse error at line 1, ...".
    std::string what = error.what();
    const auto cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    throw JsonError(source_ + ": not valid JSON: " + OutsideText::ForLog(what));
  }

 private:
  // Where the next value goes.
  json* slot() {
    if (stack_.empty()) return &root_;
    json& container = *stack_.back();
    if (container.is_array()) {
      container.push_back(json());
      return &container.back();
    }
    return member_;
  }
  bool scalar(json value) {
    json* place = slot();
    if (next_ < unusable_.size() && unusable_[next_].ordinal == ordinal_) {
      const std::string& text = unusable_[next_++].text;
      *place = json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
    } else {
      *place = std::move(value);
    }
    ++ordinal_;
    return true;
  }
  void open(json container) {
    json* place = slot();
    *place = std::move(container);
    stack_.push_back(place);
  }
  // The path of member `name` of the innermost open object, written as
  // `JsonValue::path` writes it; walks the open containers, for a message.
  std::string pathTo(const std::string& name) const {
    const auto shown = [](std::string_view key) {
      return OutsideText::ForLog(key, JsonValue::kExcerptLength);
    };
    std::string path;
    for (std::size_t depth = 1; depth < stack_.size(); ++depth) {
      const json& parent = *stack_[depth - 1];
      const json* child = stack_[depth];
      if (parent.is_array()) {
        path += "[" + std::to_string(child - &parent.front()) + "]";
        continue;
      }
      for (const auto& [key, member] : parent.items()) {
        if (&member == child) path += (path.empty() ? "" : ".") + shown(key);
      }
    }
    return path + (path.empty() ? "" : ".") + shown(name);
  }

  json& root_;
  const std::string& source_;
  const std::vector<UnusableNumber>& unusable_;
  // The line of each member name, in the order of the text.
  const std::vector<std::size_t>& keyLines_;
  std::vector<json*> stack_;
  json* member_ = nullptr;
  std::size_t ordinal_ = 0;
  std::size_t next_ = 0;
  std::size_t keys_ = 0;  // member names met so far
  // The line each member's name stands on.
  std::unordered_map<const json*, std::size_t> lineOfKey_;
};

}  // namespace

JsonValue::JsonValue(std::shared_ptr<const Document> document, const void* node, std::string path)
    : document_(std::move(document)), node_(node), path_(std::move(path)) {}

JsonValue JsonValue::Parse(std::string_view text, std::string source) {
  auto document = std::make_shared<Document>();
  document->source = std::move(source);
  std::vector<UnusableNumber> unusable;
  std::vector<std::size_t> keyLines;
  const std::string prepared = prepare(text, document->source, unusable, keyLines);
  const std::string_view parsed = unusable.empty() ? text : std::string_view(prepared);
  DocumentBuilder builder(document->root, document->source, unusable, keyLines);
  json::sax_parse(parsed.begin(), parsed.end(), &builder);
  const void* root = &document->root;
  return JsonValue(std::move(document), root, "");
}

JsonValue JsonValue::ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw JsonError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw JsonError(path + ": reading it failed");
  return Parse(text.str(), path);
}

const std::string& JsonValue::source() const {
  return document_->source;
}

bool JsonValue::isNull() const {
  return nodeOf(node_).is_null();
}
bool JsonValue::isObject() const {
  return nodeOf(node_).is_object();
}
bool JsonValue::isArray() const {
  return nodeOf(node_).is_array();
}
bool JsonValue::isString() const {
  return nodeOf(node_).is_string();
}
bool JsonValue::isBoolean() const {
  return nodeOf(node_).is_boolean();
}
bool JsonValue::isNumber() const {
  return nodeOf(node_).is_number() || isUnusableNumber(nodeOf(node_));
}

void JsonValue::fail(std::string_view what) const {
  throw JsonError(document_->source + ": " + (path_.empty() ? "the document" : path_) + ": " +
                  std::string(what));
}

std::string JsonValue::childPath(std::string_view key) const {
  // A key may come from the text itself (a caller walking `keys()`).
  const std::string shown = OutsideText::ForLog(key, kExcerptLength);
  return path_.empty() ? shown : path_ + "." + shown;
}

const void* JsonValue::find(std::string_view key) const {
  const json& value = nodeOf(node_);
  if (!value.is_object()) fail("expected an object, got " + typeName(value));
  const auto it = value.find(key);
  return it == value.end() ? nullptr : &*it;
}

bool JsonValue::has(std::string_view key) const {
  return find(key) != nullptr;
}

JsonValue JsonValue::member(std::string_view key) const {
  const void* node = find(key);
  if (node == nullptr) fail("has no member \"" + std::string(key) + "\"");
  return JsonValue(document_, node, childPath(key));
}

std::vector<std::string> JsonValue::keys() const {
  const json& value = nodeOf(node_);
  if (!value.is_object()) fail("expected an object, got " + typeName(value));
  std::vector<std::string> names;
  for (const auto& item : value.items()) names.push_back(item.key());
  return names;
}

std::size_t JsonValue::size() const {
  const json& value = nodeOf(node_);
  if (!value.is_array()) fail("expected an array [...], got " + typeName(value));
  return value.size();
}

JsonValue JsonValue::at(std::size_t index) const {
  const json& value = nodeOf(node_);
  if (!value.is_array()) fail("expected an array [...], got " + typeName(value));
  if (index >= value.size()) {
    fail("has " + std::to_string(value.size()) + " element(s), no element " +
         std::to_string(index));
  }
  return JsonValue(document_, &value[index], path_ + "[" + std::to_string(index) + "]");
}

std::vector<JsonValue> JsonValue::elements() const {
  std::vector<JsonValue> all;
  const std::size_t count = size();
  all.reserve(count);
  for (std::size_t i = 0; i < count; ++i) all.push_back(at(i));
  return all;
}

std::optional<std::string> JsonValue::optionalString(std::string_view key) const {
  const void* node = find(key);
  if (node == nullptr || nodeOf(node).is_null()) return std::nullopt;
  return JsonValue(document_, node, childPath(key)).asString();
}

std::string JsonValue::string(std::string_view key, std::string fallback) const {
  const void* node = find(key);
  return node == nullptr ? fallback : JsonValue(document_, node, childPath(key)).asString();
}

bool JsonValue::boolean(std::string_view key, bool fallback) const {
  const void* node = find(key);
  return node == nullptr ? fallback : JsonValue(document_, node, childPath(key)).asBoolean();
}

std::int64_t JsonValue::integer(std::string_view key, std::int64_t fallback) const {
  const void* node = find(key);
  if (node == nullptr) return fallback;
  const json& value = nodeOf(node);
  if (!value.is_number_integer()) {
    JsonValue(document_, node, childPath(key))
        .fail("expected a whole number, got " + typeName(value) + " " + shortText(value));
  }
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    JsonValue(document_, node, childPath(key))
        .fail("the whole number " + value.dump() + " is beyond the range of a 64-bit integer");
  }
  return value.get<std::int64_t>();
}

double JsonValue::number(std::string_view key, double fallback) const {
  const void* node = find(key);
  return node == nullptr ? fallback : JsonValue(document_, node, childPath(key)).asNumber();
}

std::string JsonValue::asString() const {
  const json& value = nodeOf(node_);
  if (!value.is_string())
    fail("expected a string, got " + typeName(value) + " " + shortText(value));
  return value.get<std::string>();
}

bool JsonValue::asBoolean() const {
  const json& value = nodeOf(node_);
  if (!value.is_boolean()) {
    fail("expected true or false, got " + typeName(value) + " " + shortText(value));
  }
  return value.get<bool>();
}

double JsonValue::asNumber() const {
  const json& value = nodeOf(node_);
  if (isUnusableNumber(value))
    fail("the number " + shortText(value) + " is beyond the range of a double");
  if (!value.is_number())
    fail("expected a number, got " + typeName(value) + " " + shortText(value));
  return value.get<double>();
}

std::string JsonValue::dump() const {
  std::string out;
  writeText(nodeOf(node_), out);
  return out;
}

std::string JsonValue::Quote(std::string_view text) {
  // Text that is not UTF-8 is written with replacement characters rather
  // than refused: a quoted label never stops the caller.
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
