// The public-address echo's reply: its whole body, surrounding white space
// aside, must be an IPv4 or IPv6 address. Only that address, in its
// canonical form, may go on into the geolocation request's address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class IpEchoReply {
 public:
  // The address the body holds, written canonically ("2001:db8::1"), or
  // none when the body is anything else (a NUL or any other byte around
  // the address included).
  static std::optional<std::string> CanonicalAddress(std::string_view body);
};

}  // namespace game
