// The echo reply check on any body: an address it lets through is an
// address of hexadecimal digits, dots and colons only, already canonical,
// and the body held that address and white space only.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/IpEchoReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto address = game::IpEchoReply::CanonicalAddress(body);
  if (!address) return 0;
  const auto fault = [&](const char* what) {
    std::fprintf(stderr, "ip_echo_reply: %s: \"%s\"\n", what, address->c_str());
    std::abort();
  };
  if (address->empty()) fault("empty address");
  for (const char c : *address) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.' && c != ':') {
      fault("address holds a character no address has");
    }
  }
  if (game::IpEchoReply::CanonicalAddress(*address) != address) fault("not canonical");
  // Everything in the body around the address is white space, and the
  // address as written holds address characters only.
  std::string_view written = body;
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!written.empty() && space(written.front())) written.remove_prefix(1);
  while (!written.empty() && space(written.back())) written.remove_suffix(1);
  for (const char c : written) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.' && c != ':') {
      fault("the body holds more than the address");
    }
  }
  return 0;
}
