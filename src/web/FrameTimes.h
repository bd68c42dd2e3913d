// The bench's figures: after a warm-up, how long each of a fixed number of
// frames took, and their median and 99th percentile (the nearest rank: the
// smallest time that at least 99 % of the frames took no longer than).
// Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace web {

class FrameTimes {
 public:
  // `warmUp` frames are left out, then `frames` are kept (at least one).
  FrameTimes(int warmUp, int frames);

  // One more frame took `milliseconds`; ignored once the count is kept.
  void add(double milliseconds);
  bool warmedUp() const { return seen_ >= warmUp_; }
  bool done() const { return kept_.size() >= frames_; }
  std::size_t kept() const { return kept_.size(); }

  // Over the frames kept so far (0 before any).
  double median() const;
  double percentile99() const;
  // {"frames":N,"median_ms":M,"p99_ms":P}, the times to a microsecond.
  std::string json() const;

 private:
  std::vector<double> sorted() const;

  int warmUp_;
  std::size_t frames_;
  int seen_ = 0;
  std::vector<double> kept_;
};

}  // namespace web
