/*
 * Advances scaled and unscaled time together from one real frame length, so a zero time scale
 * stops time_ while unscaledTime_ and frameCount_ go on.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <ctime>

namespace engine {

float Time::deltaTime() const {
  return static_cast<float>(inPhysicsStep_ ? physicsStep_ : delta_);
}

void Time::setFixedDeltaTime(double seconds) {
  // The floor of 0.1 ms keeps the physics step positive.
  physicsStep_ = std::max(seconds, 1e-4);
}

void Time::setTimeScale(double scale) {
  timeScale_ = std::max(scale, 0.0);
}

void Time::beginFrame(double unscaledSeconds) {
  unscaledDelta_ = std::max(unscaledSeconds, 0.0);
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frameCount_;
}

int Time::localDayOfYear() const {
  if (dayOfYear_) return dayOfYear_();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_yday counts from 0, so 1 January gives 1.
  return local.tm_yday + 1;
}

void Time::setDayOfYearSource(std::function<int()> source) {
  dayOfYear_ = std::move(source);
}

}  // namespace engine
