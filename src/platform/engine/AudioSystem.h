// The mixer side of audio: the global listener volume, and the record of what
// the audio sources play. The desktop client attaches an `AudioOutput` that
// really plays; headless runs and tests read the record. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace engine {

struct PlayedSound {
  std::string clip;
  std::string source;   // text form of the playing object
  float volume = 1.0f;  // effective volume, listener volume applied where it counts
  bool music = false;   // true for a source that ignores the listener volume
  long long frame = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(const AudioClip& clip, float volume, bool loop, const void* source) = 0;
  virtual void stop(const void* source) = 0;
  virtual void setVolume(const void* source, float volume) = 0;
};

class AudioSystem {
 public:
  float listenerVolume() const { return listenerVolume_; }
  // Clamped to 0 … 1.
  void setListenerVolume(float volume);

  void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
  AudioOutput* output() const { return output_.get(); }

  void record(PlayedSound sound);
  const std::vector<PlayedSound>& played() const { return played_; }
  void clearRecord() { played_.clear(); }

 private:
  float listenerVolume_ = 1.0f;
  std::shared_ptr<AudioOutput> output_;
  std::vector<PlayedSound> played_;
};

}  // namespace engine
