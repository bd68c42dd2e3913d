// The background music of a scene: on its first frame picks one of
// `audioClips` at random and plays it on the audio source of its own object,
// at `backgroundMusicVolume` or, when "BgMusicKey" is 0, at volume 0. The
// music ignores the listener volume that the sound-effects switch sets.
// Lives with its scene. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class GameMusic final : public engine::Component {
 public:
  GameMusic() = default;
  GameMusic(const GameMusic&) = default;

  // The stored music setting: 1 on (also when absent), 0 muted.
  static constexpr std::string_view AudioBGkey = "BgMusicKey";

  float backgroundMusicVolume = 0.05f;  // volume of the music when it is on
  // The tracks to choose from; at least one.
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;

 protected:
  void onFirstFrame() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
