// The named sprites, sound clips and animation clips the content registers.
// Assets are shared and immutable once added. Looking up a name that was never
// added throws std::out_of_range naming the asset. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Sprite.h"

namespace engine {

class Assets {
 public:
  std::shared_ptr<const Sprite> addSprite(Sprite sprite);
  std::shared_ptr<const AudioClip> addAudioClip(AudioClip clip);
  std::shared_ptr<const AnimationClip> addAnimationClip(AnimationClip clip);

  std::shared_ptr<const Sprite> sprite(std::string_view name) const;
  std::shared_ptr<const AudioClip> audioClip(std::string_view name) const;
  std::shared_ptr<const AnimationClip> animationClip(std::string_view name) const;

  bool hasSprite(std::string_view name) const { return sprites_.contains(name); }
  bool hasAudioClip(std::string_view name) const { return audioClips_.contains(name); }

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> audioClips_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> animationClips_;
};

}  // namespace engine
