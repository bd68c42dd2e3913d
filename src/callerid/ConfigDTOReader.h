// Reads the caller-ID integration settings (`ConfigDTO`) from the app's JSON
// data file. Members follow the record's field names; an absent member keeps
// the record's own value (a scheme that is present starts from its light or
// dark defaults). A member of the wrong type, a colour that is not "#" and
// eight hexadecimal digits, or an unknown member name is an error naming the
// file and the member, so a typing slip in the file never goes unnoticed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "callerid/ConfigDTO.h"

namespace game {

class ConfigDTOReader {
 public:
  // Raises engine::JsonError naming `source` and the member.
  static ConfigDTO FromJson(std::string_view text, std::string source);
  // Reads `path` and checks the record with `IsValid()`; raises
  // std::runtime_error naming the file when it cannot be read, is malformed
  // or is not valid.
  static ConfigDTO LoadChecked(const std::filesystem::path& path);
};

}  // namespace game
