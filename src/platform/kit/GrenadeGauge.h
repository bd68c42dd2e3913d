// The grenade bar: each frame it shows its driver's grenade count.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class CharacterDriver;

class GrenadeGauge final : public engine::Component {
 public:
  engine::Ref<CharacterDriver> driver;

  int grenades() const { return grenades_; }

 protected:
  void onFrame() override;

 private:
  int grenades_ = 0;
};

}  // namespace kit
