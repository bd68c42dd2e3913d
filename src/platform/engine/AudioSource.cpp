/*
 * Starts, stops and times one sound at a time. play() fills the fields that isPlaying() and
 * onFrame() read later, and enabling or disabling the component can drive play() and stop(). The
 * end of a sound is worked out from the clock; nothing here waits for the output to report it.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      mute(other.mute),
      loop(other.loop),
      ignoreListenerVolume(other.ignoreListenerVolume),
      playOnEnable(other.playOnEnable) {}

void AudioSource::play() {
  if (!clip) {
    Log::warning("AudioSource on " + name() + " has no clip", textForm());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::warning(
        "AudioSource on " + name() + " is not active and enabled; " + clip->name + " does not play",
        textForm());
    return;
  }
  Engine& host = engine();
  const float effective = effectiveVolume();
  host.audio().record(PlayedSound{clip, Ref<GameObject>(&gameObject()), effective,
                                  ignoreListenerVolume, host.time().frameCount()});
  if (AudioOutput* output = host.audio().output()) output->play(*clip, effective, loop, this);
  // Keeps its own hold on the clip, so changing clip later does not alter the length that
  // isPlaying() measures.
  playing_ = clip;
  startGameTime_ = host.time().time();
  startRealTime_ = host.time().unscaledTime();
  sentVolume_ = effective;
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_.reset();
  if (AudioOutput* output = engine().audio().output()) output->stop(this);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  const double elapsed = engine().time().unscaledTime() - startRealTime_;
  return elapsed < static_cast<double>(playing_->lengthSeconds);
}

float AudioSource::effectiveVolume() const {
  if (mute) return 0.0f;
  // std::clamp lets NaN through, and NaN never equals sentVolume_, so onFrame() would send it each
  // frame; it counts as silence instead. A volume of 0.8 under a listener volume of 0.5 gives 0.4.
  const float own = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  return ignoreListenerVolume ? own : own * engine().audio().listenerVolume();
}

void AudioSource::onEnabled() {
  if (playOnEnable) play();
}

void AudioSource::onDisabled() {
  stop();
}

void AudioSource::onFrame() {
  if (!isPlaying()) return;
  const float effective = effectiveVolume();
  if (effective == sentVolume_) return;
  sentVolume_ = effective;
  if (AudioOutput* output = engine().audio().output()) output->setVolume(this, effective);
}

}  // namespace engine
