// Plays one sound clip for its object. Every play is recorded in the engine's
// AudioSystem (and handed to its AudioOutput when one is attached) with the
// effective volume. A sound ends once its clip's length has passed in real
// (unscaled) time unless it loops, on `stop`, and when the source stops being
// active and enabled. Lives as long as its object. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  // A copy takes the settings, not the sound playing.
  AudioSource(const AudioSource& other);

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0 … 1; values outside count as the nearest end
  bool mute = false;
  bool loop = false;
  // Music: the listener volume does not apply.
  bool ignoreListenerVolume = false;
  // Plays each time the source becomes active and enabled.
  bool playOnEnable = false;

  // Plays the clip from its start. Without a clip, or while the source is
  // not active and enabled, logs a warning and does nothing.
  void play();
  void stop();
  bool isPlaying() const;
  // mute ? 0 : volume × (ignoreListenerVolume ? 1 : the listener volume).
  float effectiveVolume() const;
  // Game time at which the latest play started.
  double startTime() const { return startGameTime_; }

 protected:
  void onEnabled() override;
  void onDisabled() override;
  // Passes volume changes of a playing sound on to the audio output.
  void onFrame() override;

 private:
  std::shared_ptr<const AudioClip> playing_;  // the clip of the current sound
  double startGameTime_ = 0.0;
  double startRealTime_ = 0.0;
  float sentVolume_ = 0.0f;
};

}  // namespace engine
