#include "platform/analytics/AnalyticsService.h"

#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldLocal.h"

namespace analytics {

namespace {

// The game's service (one per engine), and the recorder that takes its
// events while none is installed.
std::shared_ptr<AnalyticsService>& installedService() {
  static engine::WorldLocal<std::shared_ptr<AnalyticsService>> service;
  return service.get();
}

AnalyticsService& defaultRecorder() {
  static engine::WorldLocal<RecordingAnalytics> recorder;
  return recorder.get();
}

}  // namespace

AnalyticsService& AnalyticsService::current() {
  // Callers get a plain reference, not ownership: a later install may release the service behind
  // it, so fetch it afresh instead of storing it.
  const std::shared_ptr<AnalyticsService>& service = installedService();
  return service ? *service : defaultRecorder();
}

void AnalyticsService::install(std::shared_ptr<AnalyticsService> service) {
  installedService() = std::move(service);
}

double AnalyticsService::eventTime() {
  return engine::Engine::hasCurrent() ? engine::Engine::current().time().time() : 0.0;
}

}  // namespace analytics
