// The analytics service the game reports its custom events to: a named event,
// alone or with named integer values in order. One service is installed per
// game (like the kit's combat hooks: kept with the engine running on the
// calling thread); until one is, events go to an in-memory RecordingAnalytics
// of that game. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace analytics {

using EventParameters = std::vector<std::pair<std::string, std::int32_t>>;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // The installed service, or the game's default recorder.
  static AnalyticsService& current();
  // Installs `service` for the game running on this thread; null puts the
  // default recorder back.
  static void install(std::shared_ptr<AnalyticsService> service);

  virtual void customEvent(std::string_view name) = 0;
  virtual void customEvent(std::string_view name, const EventParameters& parameters) = 0;

 protected:
  // The game time an event is stamped with: the running engine's, or 0 when
  // no engine runs.
  static double eventTime();
};

}  // namespace analytics
