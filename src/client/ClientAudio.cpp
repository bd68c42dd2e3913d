/*
 * Synthesizes clips into sample buffers and plays them on mixer channels, remembering which source
 * started which channel. `play` ends the source's earlier sound, fetches or makes the chunk,
 * starts it and records the pair in `voices_`. Channels finish and are reused without notice here,
 * so the other calls go through `channelOf`, which checks the record against the mixer. The chunks
 * point into buffers held by `sounds_`, which therefore stay until the destructor has halted all
 * channels.
 */
#include "client/ClientAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/engine/Log.h"

namespace client {

namespace {

// The most sounds heard at once; `play` drops a further one.
constexpr int kChannels = 48;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Clamps before scaling, so values outside 0 … 1 become silence or full volume; 0.5 gives 64 of
// the mixer's 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::shared_ptr<ClientAudio> ClientAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::info(std::string("no sound: the audio system did not start (") + SDL_GetError() +
                      ")");
    return nullptr;
  }
  // The device takes exactly this format: SDL converts if it must, so the
  // samples made here are always right.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    engine::Log::info(std::string("no sound: no audio device could be opened (") + Mix_GetError() +
                      ")");
    // No object exists yet whose destructor would undo the start.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::shared_ptr<ClientAudio>(new ClientAudio());
}

ClientAudio::~ClientAudio() {
  // Halting comes first, so the mixer's thread no longer reads samples about to be freed.
  // `Mix_FreeChunk` releases only the chunk here, since quick-loaded chunks do not own their
  // buffer; the vectors go later with `sounds_`.
  Mix_HaltChannel(-1);
  for (auto& [key, sound] : sounds_) Mix_FreeChunk(sound->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::int16_t> ClientAudio::synthesize(const engine::AudioClip& clip, bool loop,
                                                  int rate) {
  // A loop is 4 s long whatever the clip says. The lower bound for effects keeps the division by
  // `seconds` below away from zero.
  const float seconds = std::clamp(loop ? 4.0f : clip.lengthSeconds, 0.02f, 10.0f);
  const std::size_t count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
  std::vector<std::int16_t> samples(count);
  // The same noise every run: a fixed seed per clip name.
  std::minstd_rand noise(static_cast<unsigned>(std::hash<std::string>{}(clip.name)));
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  const float r = static_cast<float>(rate);
  // Looping music: whole cycles in the buffer, so the loop has no click.
  const float tone =
      loop && clip.tone > 0.0f ? std::round(clip.tone * seconds) / seconds : clip.tone;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / r;
    float value = 0.0f;
    float level = 0.0f;
    if (loop) {
      // The second note is rounded to whole cycles as well. A clip tone of 110.1 has become 440
      // cycles in 4 s, or 110 Hz; its fifth is 660 cycles, or 165 Hz.
      const float fifth = std::round(tone * 1.5f * seconds) / seconds;
      value = tone > 0.0f ? 0.6f * std::sin(kTwoPi * tone * t) + 0.4f * std::sin(kTwoPi * fifth * t)
                          : spread(noise);
      level = 0.25f;
    } else {
      value = tone > 0.0f ? std::sin(kTwoPi * tone * t) : spread(noise);
      // The 5 ms rise avoids a click at the start, and the squared decay reaches zero at the end.
      // Halfway through, the level is 0.5 × 1 × 0.25 = 0.125.
      const float attack = std::min(1.0f, t / 0.005f);
      const float decay = 1.0f - t / seconds;
      level = 0.5f * attack * decay * decay;
    }
    // `value` stays within −1 … 1 and `level` is at most 0.5, so the product fits 16 bits without
    // a clamp.
    samples[i] = static_cast<std::int16_t>(std::lround(value * level * 32767.0f));
  }
  return samples;
}

Mix_Chunk* ClientAudio::chunkFor(const engine::AudioClip& clip, bool loop) {
  // `loop` is part of the key because the same clip has different samples when looped. A first
  // request creates an empty slot, filled below.
  auto& sound = sounds_[{clip.name, loop}];
  if (sound) return sound->chunk;
  sound = std::make_unique<Sound>();
  const std::vector<std::int16_t> mono = synthesize(clip, loop, kRate);
  sound->samples.resize(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    sound->samples[2 * i] = mono[i];
    sound->samples[2 * i + 1] = mono[i];
  }
  // The mixer reads this buffer in place, so the vector must not change while the chunk lives. The
  // length is in bytes: a 4 s loop has 88200 stereo frames, or 352800 bytes.
  sound->chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                        static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
  return sound->chunk;
}

int ClientAudio::channelOf(const void* source) const {
  const auto found = voices_.find(source);
  if (found == voices_.end()) return -1;
  const Voice& voice = found->second;
  // The channel may have finished and been taken by another sound since.
  if (Mix_Playing(voice.channel) && Mix_GetChunk(voice.channel) == voice.chunk)
    return voice.channel;
  return -1;
}

void ClientAudio::play(const engine::AudioClip& clip, float volume, bool loop, const void* source) {
  // Without this, the old sound would play on with no record left to stop it by.
  stop(source);
  Mix_Chunk* chunk = chunkFor(clip, loop);
  if (!chunk) return;
  // The first −1 takes any free channel; a loop count of −1 repeats without end, and 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: this sound is dropped
  Mix_Volume(channel, MixerVolume(volume));
  voices_[source] = Voice{channel, chunk};
}

void ClientAudio::stop(const void* source) {
  const int channel = channelOf(source);
  if (channel >= 0) Mix_HaltChannel(channel);
  voices_.erase(source);
}

void ClientAudio::setVolume(const void* source, float volume) {
  const int channel = channelOf(source);
  if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

int ClientAudio::playingCount() const {
  int count = 0;
  // A finished sound keeps its entry until the source plays or stops again, so the map's size
  // could be too high.
  for (const auto& [source, voice] : voices_) {
    if (channelOf(source) >= 0) ++count;
  }
  return count;
}

}  // namespace client
