/*
 * Reduces a reply body to one canonical IP address or none: it trims and bounds the text, parses
 * it as IPv4 and then as IPv6, and prints the parsed bytes back.
 */
#include "ads/IpEchoReply.h"

#include <arpa/inet.h>

#include <cctype>

namespace game {

std::optional<std::string> IpEchoReply::CanonicalAddress(std::string_view body) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!body.empty() && space(body.front())) body.remove_prefix(1);
  while (!body.empty() && space(body.back())) body.remove_suffix(1);
  if (body.empty() || body.size() > INET6_ADDRSTRLEN) return std::nullopt;
  // The address parsers read up to a NUL: one inside would let whatever
  // follows it pass unseen.
  if (body.find('\0') != std::string_view::npos) return std::nullopt;
  // `inet_pton` needs a terminating NUL, which a string view does not promise.
  const std::string text(body);
  char canonical[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    // Printing from the parsed bytes gives equal addresses one spelling: in the IPv6 branch
    // "2001:DB8:0::1" becomes "2001:db8::1".
    if (inet_ntop(AF_INET, &v4, canonical, sizeof canonical) == nullptr) return std::nullopt;
  } else if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    if (inet_ntop(AF_INET6, &v6, canonical, sizeof canonical) == nullptr) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return std::string(canonical);
}

}  // namespace game
