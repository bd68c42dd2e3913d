// The page's analytics: every event goes on to the game's own service (the
// event log a player can download) and is also written as one line to the
// page's console:
//   analytics: Level3Completed NumberOfDeaths=0 TimeSpent=41
// Main thread only.
#pragma once

#include <iosfwd>
#include <memory>

#include "platform/analytics/AnalyticsService.h"

namespace web {

class ConsoleAnalytics final : public analytics::AnalyticsService {
 public:
  ConsoleAnalytics(std::shared_ptr<analytics::AnalyticsService> next, std::ostream& console);

  void customEvent(std::string_view name) override;
  void customEvent(std::string_view name, const analytics::EventParameters& parameters) override;

 private:
  std::shared_ptr<analytics::AnalyticsService> next_;
  std::ostream& console_;
};

}  // namespace web
