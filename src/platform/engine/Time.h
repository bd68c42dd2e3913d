// Frame and physics timing in game time (scaled by `timeScale`) and real time
// (unscaled), plus the local date. The engine advances it once per frame; in
// fixed-step mode every frame lasts the configured frame time, so runs repeat
// exactly. During a physics step `deltaTime()` is the physics step.
// Main thread only.
#pragma once

#include <functional>

namespace engine {

class Time {
 public:
  // Scaled duration of the current frame (or the physics step inside one).
  float deltaTime() const;
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float fixedDeltaTime() const { return static_cast<float>(physicsStep_); }
  void setFixedDeltaTime(double seconds);

  float timeScale() const { return static_cast<float>(timeScale_); }
  // 0 freezes game time; negative values are treated as 0.
  void setTimeScale(double scale);

  // Game time since start-up, in seconds.
  double time() const { return time_; }
  // Real time since start-up, in seconds.
  double unscaledTime() const { return unscaledTime_; }
  long long frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // The local date as the day of the year, 1 … 366.
  int localDayOfYear() const;
  // Replaces the date source (tests, the scenario runner); null restores the
  // system's local date.
  void setDayOfYearSource(std::function<int()> source);

 private:
  friend class Engine;

  void beginFrame(double unscaledSeconds);
  void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

  double timeScale_ = 1.0;
  double physicsStep_ = 0.02;
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  long long frameCount_ = 0;
  bool inPhysicsStep_ = false;
  std::function<int()> dayOfYear_;
};

}  // namespace engine
