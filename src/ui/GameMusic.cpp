/*
 * Configures the audio source fully before playing it, so the track starts at the stored setting's
 * volume.
 */
#include "ui/GameMusic.h"

#include <stdexcept>

#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"

namespace game {

// Stops the build if the two spellings of the key ever differ.
static_assert(GameMusic::AudioBGkey == StoredKeys::BackgroundMusic.name());

void GameMusic::onFirstFrame() {
  audioSource = getComponent<engine::AudioSource>();
  audioSource->ignoreListenerVolume = true;
  audioSource->volume = StoredKeys::BackgroundMusic.Read() != 0 ? backgroundMusicVolume : 0.0f;
  if (audioClips.empty()) throw std::out_of_range("GameMusic has no audio clips to play");
  const int last = static_cast<int>(audioClips.size());
  // `last` is the clip count, one past the highest index: 3 clips give range(0, 3) for indexes 0
  // to 2.
  audioSource->clip = audioClips[static_cast<std::size_t>(engine().random().range(0, last))];
  // A muted start still plays the track, at volume 0.
  audioSource->play();
}

}  // namespace game
