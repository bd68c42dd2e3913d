/*
 * Keeps the latest sounds in a ring whose write slot and oldest entry both follow from count_.
 */
#include "platform/engine/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::record(PlayedSound sound) {
  if (ring_.size() < kRecordLimit) {
    ring_.push_back(std::move(sound));
  } else {
    // Once the ring is full this slot holds the oldest sound: after 514 sounds, 514 % 512 = 2 is
    // overwritten next.
    ring_[count_ % kRecordLimit] = std::move(sound);
  }
  ++count_;
}

std::vector<PlayedSound> AudioSystem::played() const {
  if (ring_.size() < kRecordLimit) return ring_;
  std::vector<PlayedSound> ordered;
  ordered.reserve(ring_.size());
  const std::size_t oldest = count_ % kRecordLimit;
  for (std::size_t i = 0; i < ring_.size(); ++i)
    ordered.push_back(ring_[(oldest + i) % kRecordLimit]);
  return ordered;
}

void AudioSystem::clearRecord() {
  ring_.clear();  // keeps its room
  // Must restart with the ring, or the slots would no longer match the push order.
  count_ = 0;
}

}  // namespace engine
