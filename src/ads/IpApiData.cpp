/*
 * Parses the geolocation reply and picks two optional members by name; a parse error passes
 * straight to the caller without a partial record.
 */
#include "ads/IpApiData.h"

#include "platform/json/JsonValue.h"

namespace game {

IpApiData IpApiData::CreateFromJSON(std::string_view jsonString) {
  const engine::JsonValue reply = engine::JsonValue::Parse(jsonString, "the geolocation reply");
  IpApiData data;
  data.country_name = reply.optionalString("country_name");
  data.country_code_iso3 = reply.optionalString("country_code_iso3");
  return data;
}

}  // namespace game
