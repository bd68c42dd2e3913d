/*
 * Appends each sent event to a vector, with its own copies of the name and parameters and the time
 * of sending, so that reading back gives sending order.
 */
#include "platform/analytics/RecordingAnalytics.h"

namespace analytics {

void RecordingAnalytics::customEvent(std::string_view name) {
  events_.push_back(Event{std::string(name), {}, eventTime()});
}

void RecordingAnalytics::customEvent(std::string_view name, const EventParameters& parameters) {
  events_.push_back(Event{std::string(name), parameters, eventTime()});
}

std::vector<std::string> RecordingAnalytics::names() const {
  std::vector<std::string> names;
  names.reserve(events_.size());
  for (const Event& event : events_) names.push_back(event.name);
  return names;
}

}  // namespace analytics
