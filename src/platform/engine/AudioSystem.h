// The mixer side of audio: the global listener volume, and the record of what
// the audio sources play (the most recent ones). The desktop client attaches an `AudioOutput` that
// really plays; headless runs and tests read the record. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

struct PlayedSound {
  std::shared_ptr<const AudioClip> clip;
  Ref<GameObject> source;  // the playing object
  float volume = 1.0f;     // effective volume, listener volume applied where it counts
  bool music = false;      // true for a source that ignores the listener volume
  long long frame = 0;

  std::string clipName() const { return clip ? clip->name : std::string(); }
  // The text form of the playing object ("null" once it is gone).
  std::string sourceText() const { return toText(source); }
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
  // The record's room is taken once, here, so that recording never grows it.
  AudioSystem() { ring_.reserve(kRecordLimit); }

  float listenerVolume() const { return listenerVolume_; }
  // Clamped to 0 … 1.
  void setListenerVolume(float volume);

  void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
  AudioOutput* output() const { return output_.get(); }

  // Keeps the sound in the record of recent sounds: the last `kRecordLimit`
  // are kept, older ones dropped, so a long run's record stays small and
  // recording allocates nothing once the record is full.
  void record(PlayedSound sound);
  static constexpr std::size_t kRecordLimit = 512;
  // The recent sounds, oldest first.
  std::vector<PlayedSound> played() const;
  // Every sound played since the start (or the last clear), kept or not.
  std::size_t playCount() const { return count_; }
  void clearRecord();

 private:
  float listenerVolume_ = 1.0f;
  std::shared_ptr<AudioOutput> output_;
  std::vector<PlayedSound> ring_;
  std::size_t count_ = 0;
};

}  // namespace engine
