// The game's sounds through SDL2_mixer: the engine's AudioOutput. Clips have
// no files, so each is made here once from its tone and length (a sine with
// a short attack and a decay for effects, a soft two-note drone for looping
// music, white noise for tone 0) and kept while the output lives. The volume
// handed over is already the effective one (the listener volume applied to
// effects, not to music). One mixer channel per playing source.
//
// `open` returns null, after one info line, when no audio device can be
// opened: the game then runs without sound. Main thread only (SDL_mixer's
// own thread only reads the samples made here).
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSystem.h"

namespace client {

class ClientAudio final : public engine::AudioOutput {
 public:
  static constexpr int kRate = 22050;

  // Opens the default audio device (SDL's audio subsystem included), or
  // returns null with an info line saying why.
  static std::shared_ptr<ClientAudio> open();

  // The samples of `clip` (mono, signed 16 bit, at `rate`): looping clips
  // are a seamless drone, the others fade out by their end.
  static std::vector<std::int16_t> synthesize(const engine::AudioClip& clip, bool loop, int rate);

  ~ClientAudio() override;
  ClientAudio(const ClientAudio&) = delete;
  ClientAudio& operator=(const ClientAudio&) = delete;

  void play(const engine::AudioClip& clip, float volume, bool loop, const void* source) override;
  void stop(const void* source) override;
  void setVolume(const void* source, float volume) override;

  // Sources with a sound on a channel that still plays.
  int playingCount() const;

 private:
  struct Sound {
    std::vector<std::int16_t> samples;  // stereo frames, as the device takes them
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };

  ClientAudio() = default;
  Mix_Chunk* chunkFor(const engine::AudioClip& clip, bool loop);
  // The channel `source` still plays on, or −1.
  int channelOf(const void* source) const;

  std::map<std::pair<std::string, bool>, std::unique_ptr<Sound>> sounds_;
  std::map<const void*, Voice> voices_;
};

}  // namespace client
