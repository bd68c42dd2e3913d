#include "platform/json/JsonValue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

std::string typeName(const json& value) {
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  if (value.is_array()) return "an array";
  return "an object";
}

std::string shortText(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text.replace(37, std::string::npos, "...");
  return text;
}

}  // namespace

JsonValue::JsonValue(std::shared_ptr<const Document> document, const void* node, std::string path)
    : document_(std::move(document)), node_(node), path_(std::move(path)) {}

JsonValue JsonValue::Parse(std::string_view text, std::string source) {
  auto document = std::make_shared<Document>();
  document->source = std::move(source);
  try {
    document->root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, ...".
    std::string what = error.what();
    const auto cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    throw JsonError(document->source + ": not valid JSON: " + what);
  }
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
  return nodeOf(node_).is_number();
}

void JsonValue::fail(std::string_view what) const {
  throw JsonError(document_->source + ": " + (path_.empty() ? "the document" : path_) + ": " +
                  std::string(what));
}

std::string JsonValue::childPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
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
  if (!value.is_number())
    fail("expected a number, got " + typeName(value) + " " + shortText(value));
  return value.get<double>();
}

std::string JsonValue::dump() const {
  return nodeOf(node_).dump();
}

std::string JsonValue::Quote(std::string_view text) {
  // Text that is not UTF-8 is written with replacement characters rather
  // than refused: a quoted label never stops the caller.
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
