// The geolocation service's reply about the device's public IP address:
// the country's name and its ISO 3166-1 alpha-3 code. Other members of the
// reply are ignored; a missing one leaves its field none. A plain record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class IpApiData {
 public:
  std::optional<std::string> country_name;
  std::optional<std::string> country_code_iso3;

  // Parses the reply; raises engine::JsonError when it is not a JSON object
  // or a member has the wrong type.
  static IpApiData CreateFromJSON(std::string_view jsonString);
};

}  // namespace game
