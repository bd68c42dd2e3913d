// One audio switch of the interface. The sound-effects switch sets the host's
// listener volume (everything but the music) for the rest of the run; the
// music switch stores "BgMusicKey", which the next GameMusic to start reads.
// Listens to the toggle on its own object from its first frame on; lives as
// long as its object. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Toggle.h"
#include "ui/AudioToggleType.h"

namespace game {

class AudioToggle final : public engine::Component {
 public:
  AudioToggle() = default;
  AudioToggle(const AudioToggle&) = default;

  AudioToggleType audioToggleType = AudioToggleType::SFX;

 protected:
  void onFirstFrame() override;

 private:
  // The value passed with the event is not used: the toggle itself is read.
  void OnToggleValueChanged(bool value);
  void ToggleValueChanged(const engine::Toggle& change);

  engine::Ref<engine::Toggle> toggle;
};

}  // namespace game
