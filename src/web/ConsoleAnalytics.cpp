/*
 * Prints each analytics event as one console line, then passes it on to the wrapped service, so
 * the line is out before that service runs.
 */
#include "web/ConsoleAnalytics.h"

#include <ostream>

namespace web {

ConsoleAnalytics::ConsoleAnalytics(std::shared_ptr<analytics::AnalyticsService> next,
                                   std::ostream& console)
    : next_(std::move(next)), console_(console) {}

// Empty parameters go through the other overload, so printing and forwarding stay in one place.
void ConsoleAnalytics::customEvent(std::string_view name) {
  customEvent(name, {});
}

void ConsoleAnalytics::customEvent(std::string_view name,
                                   const analytics::EventParameters& parameters) {
  console_ << "analytics: " << name;
  for (const auto& [key, value] : parameters) console_ << ' ' << key << '=' << value;
  console_ << std::endl;  // a line of the console at once
  next_->customEvent(name, parameters);
}

}  // namespace web
