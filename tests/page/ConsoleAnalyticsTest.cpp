/*
 * Sends two events through the console wrapper and checks that both come out as text lines on a
 * stream and as records in the service behind it.
 */
#include "web/ConsoleAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/analytics/RecordingAnalytics.h"

namespace web {
namespace {

TEST(ConsoleAnalyticsTest, EachEventIsALineOfTheConsoleAndGoesOnToTheGamesService) {
  auto recorder = std::make_shared<analytics::RecordingAnalytics>();
  std::ostringstream console;
  ConsoleAnalytics page(recorder, console);
  page.customEvent("RewardedAdWatched");
  // The zero has to survive on both sides: a parameter of 0 is printed and passed on, not dropped
  // as if unset.
  page.customEvent("Level3Completed", {{"NumberOfDeaths", 0}, {"TimeSpent", 41}});
  EXPECT_EQ(console.str(),
            "analytics: RewardedAdWatched\n"
            "analytics: Level3Completed NumberOfDeaths=0 TimeSpent=41\n");
  ASSERT_EQ(recorder->events().size(), 2u);
  EXPECT_EQ(recorder->events()[1].name, "Level3Completed");
  EXPECT_EQ(recorder->events()[1].parameters,
            (analytics::EventParameters{{"NumberOfDeaths", 0}, {"TimeSpent", 41}}));
}

}  // namespace
}  // namespace web
