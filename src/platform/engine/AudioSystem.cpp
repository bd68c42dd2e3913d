#include "platform/engine/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::record(PlayedSound sound) {
  played_.push_back(std::move(sound));
}

}  // namespace engine
