/*
 * Keeps sprites, audio clips and animation clips in separate tables keyed by asset name, so a
 * sprite and a clip may share a name. The public methods only choose the table; two templates do
 * the storing and the finding.
 */
#include "platform/engine/Assets.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Adds or replaces the asset under its name; a later registration wins.
template <typename Asset>
std::shared_ptr<const Asset> store(
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>>& table, Asset asset) {
  auto shared = std::make_shared<const Asset>(std::move(asset));
  // The key comes from `shared`, as `asset` has been moved from. Replacing an entry swaps only the
  // table's pointer: whoever holds the earlier asset keeps it alive and unchanged.
  table.insert_or_assign(shared->name, shared);
  return shared;
}

template <typename Asset>
std::shared_ptr<const Asset> lookUp(
    const std::map<std::string, std::shared_ptr<const Asset>, std::less<>>& table,
    std::string_view name, std::string_view kind) {
  // The table's `std::less<>` lets `find` compare a `string_view` directly, without building a
  // string.
  const auto found = table.find(name);
  if (found == table.end()) {
    // An unknown name throws instead of returning null, so callers need no null check.
    throw std::out_of_range("no " + std::string(kind) + " named '" + std::string(name) +
                            "' was added");
  }
  return found->second;
}

}  // namespace

std::shared_ptr<const Sprite> Assets::addSprite(Sprite sprite) {
  return store(sprites_, std::move(sprite));
}

std::shared_ptr<const AudioClip> Assets::addAudioClip(AudioClip clip) {
  return store(audioClips_, std::move(clip));
}

std::shared_ptr<const AnimationClip> Assets::addAnimationClip(AnimationClip clip) {
  return store(animationClips_, std::move(clip));
}

std::shared_ptr<const Sprite> Assets::sprite(std::string_view name) const {
  return lookUp(sprites_, name, "sprite");
}

std::shared_ptr<const AudioClip> Assets::audioClip(std::string_view name) const {
  return lookUp(audioClips_, name, "audio clip");
}

std::shared_ptr<const AnimationClip> Assets::animationClip(std::string_view name) const {
  return lookUp(animationClips_, name, "animation clip");
}

}  // namespace engine
