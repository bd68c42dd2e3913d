/*
 * Keeps one process-wide service slot and falls back to a recorder, built on first use, while the
 * slot is empty.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Engine.h"

namespace analytics {

namespace {

std::shared_ptr<AnalyticsService>& installedService() {
  static std::shared_ptr<AnalyticsService> service;
  return service;
}

AnalyticsService& defaultRecorder() {
  static RecordingAnalytics recorder;
  return recorder;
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
