// The JSON reader on any text: it either refuses the text with a JsonError
// naming the source, or gives a document whose every value can be read
// (each read failing, if at all, with a short JsonError naming the source)
// and whose compact text reads back to the same text; text the library
// itself accepts gives the library's own document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/JsonValue.h"

namespace {

using engine::JsonError;
using engine::JsonValue;

constexpr std::string_view kSource = "fuzz.json";

[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "json_value: %s: %s\n", what, detail.substr(0, 400).c_str());
  std::abort();
}

void CheckError(const JsonError& error) {
  const std::string message = error.what();
  if (!message.starts_with(std::string(kSource) + ": ")) Fault("error without the source", message);
  // The path may name up to 64 levels, each with a key cut to 40 characters.
  if (message.size() > 64 * 200 + 600) Fault("error message too long", message);
}

template <typename Read>
void Try(Read read) {
  try {
    read();
  } catch (const JsonError& error) {
    CheckError(error);
  }
}

void Walk(const JsonValue& value) {
  Try([&] { (void)value.asString(); });
  Try([&] { (void)value.asBoolean(); });
  Try([&] { (void)value.asNumber(); });
  if (value.isObject()) {
    for (const std::string& key : value.keys()) {
      Try([&] { (void)value.integer(key, 0); });
      Try([&] { (void)value.number(key, 0); });
      Try([&] { (void)value.optionalString(key); });
      Walk(value.member(key));
    }
  } else if (value.isArray()) {
    for (const JsonValue& element : value.elements()) Walk(element);
    Try([&] { (void)value.at(value.size()); });
  } else {
    Try([&] { (void)value.keys(); });
    Try([&] { (void)value.size(); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const JsonValue root = JsonValue::Parse(text, std::string(kSource));
    Walk(root);
    const std::string written = root.dump();
    const std::string again = JsonValue::Parse(written, std::string(kSource)).dump();
    if (again != written) Fault("written text does not read back", written + " / " + again);
    // Text the library takes as it is (no number beyond a double) gives the
    // very document the library builds.
    if (nlohmann::json::accept(text.begin(), text.end())) {
      const std::string library = nlohmann::json::parse(text.begin(), text.end()).dump();
      if (library != written) Fault("not the library's document", written + " / " + library);
    }
  } catch (const JsonError& error) {
    CheckError(error);
  }
  return 0;
}
