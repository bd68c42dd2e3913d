#include "ui/AudioToggle.h"

#include "core/StoredKeys.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"

namespace game {

void AudioToggle::onFirstFrame() {
  toggle = getComponent<engine::Toggle>();
  toggle->onValueChanged.add(
      engine::Callback<bool>::bind<&AudioToggle::OnToggleValueChanged>(this));
}

void AudioToggle::OnToggleValueChanged(bool value) {
  (void)value;
  ToggleValueChanged(*toggle);
}

void AudioToggle::ToggleValueChanged(const engine::Toggle& change) {
  const bool on = change.isOn();
  switch (audioToggleType) {
    case AudioToggleType::SFX:
      // The music ignores the listener volume, so only the effects fall silent.
      engine().audio().setListenerVolume(on ? 1.0f : 0.0f);
      break;
    case AudioToggleType::Music:
      // The track playing keeps its volume; the next GameMusic reads this.
      StoredKeys::BackgroundMusic.Write(on ? 1 : 0);
      break;
  }
}

}  // namespace game
