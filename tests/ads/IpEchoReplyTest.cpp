// The echo reply check: only a body that is, white space aside, one IP
// address passes, in its canonical form.
#include "ads/IpEchoReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game::IpEchoReply;
using namespace std::string_literals;

TEST(IpEchoReplyTest, OnlyAWholeBodyOfOneAddressPasses) {
  struct Case {
    std::string body;
    std::optional<std::string> address;
  };
  const std::vector<Case> cases{
      {"203.0.113.7", "203.0.113.7"},
      {" \t203.0.113.7\r\n", "203.0.113.7"},
      {"2001:DB8:0:0::1", "2001:db8::1"},
      {"203.0.113.7\0/evil"s, std::nullopt},
      {"203.0.113.7\0"s, std::nullopt},
      {"\0"s
       "203.0.113.7"s,
       std::nullopt},
      {"2001:db8::1\0:evil"s, std::nullopt},
      {"203.0.113.7/evil", std::nullopt},
      {"203.0.113", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"<html>203.0.113.7</html>", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IpEchoReply::CanonicalAddress(c.body), c.address) << c.body.size();
  }
}

}  // namespace
