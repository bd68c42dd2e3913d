/*
 * Checks how the page's query string becomes a request: which run to start, its levels, seed,
 * bench level and view, and the settings passed on. One table pairs accepted queries with the
 * whole request expected, the other pairs refused queries with pieces of the error message. Each
 * row runs under a trace of its query, so a failure tells which one broke.
 */
#include "web/PageQuery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace web {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Setting = std::pair<std::string, std::string>;

// One accepted query with every field expected from it. Rows spell out the defaults too, so a key
// that disturbs an unrelated field is caught.
struct Good {
  const char* query;
  PageQuery::Run run;
  int first;
  int last;
  std::uint32_t seed;
  game::Levels bench;
  const char* view;
  std::vector<Setting> settings;
};

TEST(PageQueryTest, ReadsWhatThePageIsAskedFor) {
  using game::Levels;
  using Run = PageQuery::Run;
  // Absent keys leave levels 1 to 12, seed 1, bench Level12 and an empty view. The leading
  // question mark is optional, keys come in any order, and the empty piece in "&&" is skipped. A
  // single level fills both ends, so levels=3 gives 3 and 3. Seed 4294967295 is the largest 32-bit
  // unsigned value and must still fit.
  const Good cases[] = {
      {"", Run::Game, 1, 12, 1, Levels::Level12, "", {}},
      {"?", Run::Game, 1, 12, 1, Levels::Level12, "", {}},
      {"?demo", Run::Demo, 1, 12, 1, Levels::Level12, "", {}},
      {"?demo&levels=1-12&seed=7", Run::Demo, 1, 12, 7, Levels::Level12, "", {}},
      {"?levels=3&demo", Run::Demo, 3, 3, 1, Levels::Level12, "", {}},
      {"demo=&seed=4294967295&levels=2-5", Run::Demo, 2, 5, 4294967295U, Levels::Level12, "", {}},
      {"?bench=Level12", Run::Bench, 1, 12, 1, Levels::Level12, "", {}},
      {"?bench=Level3&seed=9&view=top", Run::Bench, 1, 12, 9, Levels::Level3, "top", {}},
      {"?view=third", Run::Game, 1, 12, 1, Levels::Level12, "third", {}},
      // Settings keys keep their order; values are percent-decoded.
      {"?ads.sdk.fill_rate=0.5&&ads.public_ip_echo_url=http%3A%2F%2F127.0.0.1%3A8081%2Fip",
       Run::Game,
       1,
       12,
       1,
       Levels::Level12,
       "",
       {{"ads.sdk.fill_rate", "0.5"}, {"ads.public_ip_echo_url", "http://127.0.0.1:8081/ip"}}},
      {"?demo&feedback.support_mail=a+b%40c.d",
       Run::Demo,
       1,
       12,
       1,
       Levels::Level12,
       "",
       {{"feedback.support_mail", "a b@c.d"}}},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.query);
    const PageQuery::Request read = PageQuery::Parse(c.query);
    EXPECT_EQ(read.run, c.run);
    EXPECT_EQ(read.firstLevel, c.first);
    EXPECT_EQ(read.lastLevel, c.last);
    EXPECT_EQ(read.seed, c.seed);
    EXPECT_EQ(read.bench, c.bench);
    EXPECT_EQ(read.view, c.view);
    EXPECT_EQ(read.settings, c.settings);
  }
}

TEST(PageQueryTest, BadInputIsRefusedNamingTheKey) {
  struct Bad {
    const char* query;
    const char* key;   // named in quotes
    const char* says;  // and what it takes
  };
  // Several rows sit one step past an accepted value: seed 4294967296 must be refused rather than
  // wrap to 0, and 1-13 ends one level too far. Bench with demo is tried in both orders because
  // the refusal must not depend on which key comes first.
  const Bad cases[] = {
      {"?levels=0-3&demo", "'levels'", "1 <= A <= B <= 12"},
      {"?demo&levels=5-2", "'levels'", "not '5-2'"},
      {"?demo&levels=1-13", "'levels'", "not '1-13'"},
      {"?levels=1-2", "'levels'", "with demo only"},
      {"?demo&seed=-1", "'seed'", "whole number"},
      {"?demo&seed=4294967296", "'seed'", "not '4294967296'"},
      {"?demo&seed=7x", "'seed'", "not '7x'"},
      {"?demo&seed=", "'seed'", "whole number"},
      {"?seed=7", "'seed'", "demo or bench only"},
      {"?bench=Level13", "'bench'", "Level1 to Level12"},
      {"?bench=level12", "'bench'", "not 'level12'"},
      {"?demo&bench=Level12", "'bench'", "cannot go with demo"},
      {"?bench=Level12&demo", "'bench'", "cannot go with demo"},
      {"?view=sideways", "'view'", "not 'sideways'"},
      {"?demo&view=top", "'view'", "does not go with demo"},
      {"?demo=yes", "'demo'", "takes no value"},
      {"?demo&demo", "'demo'", "given twice"},
      {"?ads.sdk.fill_rate=1&ads.sdk.fill_rate=0", "'ads.sdk.fill_rate'", "given twice"},
      {"?fast", "'fast'", "not a key of the page"},
      {"?ads.public_ip_echo_url=%zz", "'ads.public_ip_echo_url'", "two hexadecimal digits"},
      {"?ads.public_ip_echo_url=%4", "'ads.public_ip_echo_url'", "two hexadecimal digits"},
      {"?=5", "'=5'", "has no key"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.query);
    try {
      PageQuery::Parse(c.query);
      // Reached only if Parse returns; without it a bad query that was accepted would pass
      // unnoticed.
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(),
                  AllOf(HasSubstr("the page's query"), HasSubstr(c.key), HasSubstr(c.says)));
    }
  }
}

}  // namespace
}  // namespace web
