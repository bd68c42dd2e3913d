// An analytics service that appends every event to a file a person can read,
// one JSON object per line, flushed at once:
//   {"time":12.5,"event":"Level3Completed","parameters":{"NumberOfDeaths":0,...}}
// with the game time (0 when no engine runs) and the parameters in the order
// they were given. Main thread only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsService.h"

namespace analytics {

class EventLogAnalytics final : public AnalyticsService {
 public:
  // Appends to `path`; throws std::runtime_error when it cannot be opened.
  explicit EventLogAnalytics(const std::string& path);
  ~EventLogAnalytics() override;
  EventLogAnalytics(const EventLogAnalytics&) = delete;
  EventLogAnalytics& operator=(const EventLogAnalytics&) = delete;

  void customEvent(std::string_view name) override;
  void customEvent(std::string_view name, const EventParameters& parameters) override;

 private:
  std::FILE* file_;
};

}  // namespace analytics
