// An analytics service that keeps every event in memory: name, parameters in
// order and the game time it was sent at (0 when no engine runs). Used as the
// process's default service and by tests. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace analytics {

class RecordingAnalytics final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    EventParameters parameters;
    double time = 0.0;
  };

  void customEvent(std::string_view name) override;
  void customEvent(std::string_view name, const EventParameters& parameters) override;

  const std::vector<Event>& events() const { return events_; }
  // The names only, oldest first.
  std::vector<std::string> names() const;
  void clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace analytics
