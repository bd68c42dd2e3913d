/*
 * Gathers frame times in arrival order and works out each figure from a freshly sorted copy, so
 * asking midway leaves the kept times as they were.
 */
#include "web/FrameTimes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace web {

FrameTimes::FrameTimes(int warmUp, int frames)
    : warmUp_(std::max(0, warmUp)), frames_(static_cast<std::size_t>(std::max(1, frames))) {
  kept_.reserve(frames_);
}

void FrameTimes::add(double milliseconds) {
  // `seen_` counts the warm-up alone: with a warm-up of 120, call 121 is the first one kept.
  if (!warmedUp()) {
    ++seen_;
    return;
  }
  if (!done()) kept_.push_back(milliseconds);
}

std::vector<double> FrameTimes::sorted() const {
  std::vector<double> times = kept_;
  std::sort(times.begin(), times.end());
  return times;
}

double FrameTimes::median() const {
  const std::vector<double> times = sorted();
  if (times.empty()) return 0.0;
  // Four times average indexes 1 and 2; five take index 2.
  const std::size_t half = times.size() / 2;
  return times.size() % 2 == 1 ? times[half] : (times[half - 1] + times[half]) / 2.0;
}

double FrameTimes::percentile99() const {
  const std::vector<double> times = sorted();
  if (times.empty()) return 0.0;
  // For 150 times, 148.5 rounds up to rank 149, which is index 148.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(times.size())));
  return times[std::max<std::size_t>(rank, 1) - 1];
}

std::string FrameTimes::json() const {
  return fmt::format(R"({{"frames":{},"median_ms":{:.3f},"p99_ms":{:.3f}}})", kept_.size(),
                     median(), percentile99());
}

}  // namespace web
